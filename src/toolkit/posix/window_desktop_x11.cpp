#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "dialogs/dialogs.h"
#include "toolkit/window_desktop.h"

namespace vyk {

// The window manager draws the frame in the desktop's own theme.
bool set_frame_theme(GLFWwindow*, bool) {
    return true;
}

// X input methods place their windows from what the window library tells them.
void install_input_method_placement(GLFWwindow*) {}

void own_file_dialogs(GLFWwindow* window) {
    platform::set_dialog_owner(std::uintptr_t(glfwGetX11Window(window)));
}

}  // namespace vyk
