#include <windows.h>
// The desktop window manager's and input method's interfaces need windows.h first.
#include <dwmapi.h>
#include <imgui.h>
#include <imm.h>
// GLFW's native access needs windows.h first.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include "dialogs/dialogs.h"
#include "toolkit/window_desktop.h"

namespace vyk {

namespace {
// The attribute that makes the desktop window manager draw a window's title bar dark: 20 from
// Windows 10 version 2004 on, 19 in the versions of Windows 10 before it.
constexpr DWORD IMMERSIVE_DARK_MODE = 20;
constexpr DWORD IMMERSIVE_DARK_MODE_BEFORE_2004 = 19;

// The GUI library calls this with the top left of the caret of the text field being typed in,
// in pixels of the window's client area, whenever it moves. The composition window starts at
// the caret, the candidate list opens below the caret's line rather than over it.
void place_input_method(int x, int y) {
    HWND window = static_cast<HWND>(ImGui::GetIO().ImeWindowHandle);
    if (!window) return;
    HIMC context = ImmGetContext(window);
    if (!context) return;
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_FORCE_POSITION;
    composition.ptCurrentPos = {x, y};
    ImmSetCompositionWindow(context, &composition);
    const LONG line = LONG(ImGui::GetFontSize() + 0.5f);
    CANDIDATEFORM candidates{};
    candidates.dwIndex = 0;
    candidates.dwStyle = CFS_EXCLUDE;
    candidates.ptCurrentPos = {x, y + line};
    candidates.rcArea = {x, y, x + 1, y + line};
    ImmSetCandidateWindow(context, &candidates);
    ImmReleaseContext(window, context);
}
}  // namespace

bool set_frame_theme(GLFWwindow* window, bool dark) {
    HWND handle = glfwGetWin32Window(window);
    if (!handle) return false;
    const BOOL value = dark ? TRUE : FALSE;
    for (DWORD attribute : {IMMERSIVE_DARK_MODE, IMMERSIVE_DARK_MODE_BEFORE_2004}) {
        if (SUCCEEDED(DwmSetWindowAttribute(handle, attribute, &value, sizeof(value)))) return true;
    }
    return false;
}

void install_input_method_placement(GLFWwindow* window) {
    ImGuiIO& io = ImGui::GetIO();
    io.ImeWindowHandle = glfwGetWin32Window(window);
    io.ImeSetInputScreenPosFn = place_input_method;
}

void own_file_dialogs(GLFWwindow* window) {
    platform::set_dialog_owner(reinterpret_cast<std::uintptr_t>(glfwGetWin32Window(window)));
}

}  // namespace vyk
