#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>

#include "toolkit/window_system.h"

namespace vyk {

// The window manager reads both properties when the window is mapped: a _NET_WM_STATE holding
// _NET_WM_STATE_BELOW keeps the window under all others, and a _NET_WM_USER_TIME of 0 tells it
// not to activate the window.
void set_opening_hints(GLFWwindow* window, bool always_below, bool without_activation) {
    Display* display = glfwGetX11Display();
    const ::Window xwindow = glfwGetX11Window(window);
    if (!display || !xwindow) return;
    if (always_below) {
        Atom below = XInternAtom(display, "_NET_WM_STATE_BELOW", False);
        XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&below), 1);
    }
    if (without_activation) {
        long user_time = 0;
        XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_USER_TIME", False),
                        XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&user_time), 1);
    }
    XFlush(display);
}

}  // namespace vyk
