#pragma once
// What the window system does beyond GLFW's hints, one implementation per window system.

struct GLFWwindow;

namespace vyk {

// For a window not shown yet: whether it stays below all other windows, and whether it opens
// without taking the keyboard focus.
void set_opening_hints(GLFWwindow* window, bool always_below, bool without_activation);

}  // namespace vyk
