#include <windows.h>
// GLFW's native access needs windows.h first.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include "toolkit/window_system.h"

namespace vyk {

namespace {
// The window procedure GLFW gave the window; every message still goes there.
WNDPROC glfw_procedure = nullptr;

// Windows has no lasting "below all others" state: every change of the window's place in the
// stacking order is bent back to the bottom before it happens.
LRESULT CALLBACK stay_at_bottom(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_WINDOWPOSCHANGING) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lparam);
        position->hwndInsertAfter = HWND_BOTTOM;
        position->flags &= ~SWP_NOZORDER;
    }
    return CallWindowProcW(glfw_procedure, window, message, wparam, lparam);
}
}  // namespace

// GLFW shows the window without activating it once GLFW_FOCUS_ON_SHOW is off, so only the
// place in the stacking order needs the window system.
void set_opening_hints(GLFWwindow* window, bool always_below, bool /*without_activation*/) {
    HWND handle = glfwGetWin32Window(window);
    if (!handle || !always_below) return;
    glfw_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&stay_at_bottom)));
    SetWindowPos(handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace vyk
