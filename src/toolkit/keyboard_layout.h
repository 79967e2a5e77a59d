#pragma once
// Printable keys by what they type. The window system names keys by their place on a US
// keyboard, so on a German keyboard the key labelled "Z" arrives as Y and the "+" key as "]";
// shortcuts and text fields want the key the user sees. Each printable key is therefore handed
// to the GUI library as the key its layout gives it unshifted.

struct GLFWwindow;

namespace vyk {

// The key code to report for a printable key with the window system's code `key` whose layout
// gives `typed` (UTF-8, unshifted; null when it types nothing). Letters, digits and the
// punctuation of the US keys are reported as that key, "+" as the number block's plus; a key of
// the digit row or a letter's place that types something else keeps its place (so the French
// "à" key still counts as 0), every other printable key types something no shortcut or widget
// uses and is reported as unknown. Keys that are not printable are reported as they come.
int key_for_layout(int key, const char* typed);

// Routes the window's key events through key_for_layout to the GUI library's input, and turns
// the system's repeats of a held key into presses, so that a key taken out of a frame by a
// shortcut still repeats. Call after the GUI library's window backend has installed its own
// callbacks.
void install_layout_keys(GLFWwindow* window);

// After each frame: the releases of keys pressed since the frame before reach the GUI library,
// so that every press, however short, is down for at least one frame.
void release_keys_after_frame();

}  // namespace vyk
