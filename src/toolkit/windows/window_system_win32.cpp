#include <windows.h>
// GLFW's native access needs windows.h first.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <string>

#include "toolkit/window_backend.h"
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
// The main window's backend and the procedure before ours, for the session end's messages.
WindowBackend* session_backend = nullptr;
WNDPROC before_session_end = nullptr;

std::wstring wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

LRESULT CALLBACK session_end_answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_QUERYENDSESSION && session_backend) {
        const std::string& reason = session_backend->session_end_hold();
        if (reason.empty()) {
            ShutdownBlockReasonDestroy(window);
            return TRUE;
        }
        ShutdownBlockReasonCreate(window, wide(reason).c_str());
        session_backend->close_window();  // the close guard asks its question in the next frame
        return FALSE;
    }
    if (message == WM_ENDSESSION && wparam && session_backend) {
        session_backend->close_window();
        return 0;
    }
    if (message == WM_NCDESTROY) session_backend = nullptr;
    return CallWindowProcW(before_session_end, window, message, wparam, lparam);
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

void answer_session_end(GLFWwindow* window, WindowBackend& backend) {
    HWND handle = glfwGetWin32Window(window);
    if (!handle) return;
    session_backend = &backend;
    before_session_end = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&session_end_answer)));
}

}  // namespace vyk
