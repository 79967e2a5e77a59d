#pragma once
// What the desktop draws around and over the window, one implementation per window system: the
// frame in the theme the window shows, the input method's windows at the text caret, and the
// system's file dialogs owned by the window.

struct GLFWwindow;

namespace vyk {

// Draws the window's frame (on Windows its title bar) dark or light. False when the system
// does not take it (one without dark frames); where the window system leaves the frame to the
// user's own theme, true without doing anything.
bool set_frame_theme(GLFWwindow* window, bool dark);

// The GUI library tells the installed hook where the caret of the text being typed is; the
// hook moves the input method's composition and candidate windows there (Windows; elsewhere
// the input method asks the window library itself).
void install_input_method_placement(GLFWwindow* window);

// The system's file dialogs open as modal windows of this window, in front of it.
void own_file_dialogs(GLFWwindow* window);

}  // namespace vyk
