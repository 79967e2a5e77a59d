#pragma once
// Printable keys by what they type. The window system names keys by their place on a US
// keyboard, so on a German keyboard the key labelled "Z" arrives as Y and the "+" key as "]";
// shortcuts and text fields want the key the user sees. Each printable key is therefore handed
// to the GUI library as the key its layout gives it unshifted.

namespace vyk {

// The key code to report for a printable key with the window system's code `key` whose layout
// gives `typed` (UTF-8, unshifted; null when it types nothing). Letters, digits and the
// punctuation of the US keys are reported as that key, "+" as the number block's plus; a key of
// the digit row or a letter's place that types something else keeps its place (so the French
// "à" key still counts as 0), every other printable key types something no shortcut or widget
// uses and is reported as unknown. Keys that are not printable are reported as they come.
int key_for_layout(int key, const char* typed);

// The code to report for a key event of the window system (`action` a GLFW press, repeat or
// release): a press by key_for_layout, its repeats and its release by the code the press was
// reported as, so that they reach the same key even when the layout changes while it is held.
int layout_key_code(int key, int scancode, int action);

}  // namespace vyk
