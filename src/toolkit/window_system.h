#pragma once
// What the window system does beyond GLFW's hints, one implementation per window system.

struct GLFWwindow;

namespace vyk {

class WindowBackend;

// For a window not shown yet: whether it stays below all other windows, and whether it opens
// without taking the keyboard focus.
void set_opening_hints(GLFWwindow* window, bool always_below, bool without_activation);

// Answers the window system's question whether the user's session (signing out, shutting down,
// a restart for an update) may end: while the backend holds it, the end waits, the system is
// told the backend's reason and the window gets a close request, so the application asks its
// question; else the session ends and the window closes with it. Where the window system asks
// its windows nothing of the kind, this does nothing.
void answer_session_end(GLFWwindow* window, WindowBackend& backend);

}  // namespace vyk
