#pragma once
// What the window system does beyond GLFW's hints, one implementation per window system.

struct GLFWwindow;

// For a window not shown yet: it will open below all other windows and without taking the
// keyboard focus.
void open_in_background(GLFWwindow* window);
