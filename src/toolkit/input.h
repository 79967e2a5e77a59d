#pragma once
// This frame's input as the panels and the shortcuts read it: key presses that can be taken out
// of the frame so that no widget sees them (the GUI library has no key ownership of its own),
// whether a text field holds the keyboard, and the pointer.

#include <imgui.h>

#include <cstdint>
#include <optional>

namespace vyk {

// Keys by meaning. A key stands for every physical key that gives it on the current keyboard
// layout: Plus is the key that types "+" unshifted (the German one) and the number block's "+",
// Equals the key that types "=" unshifted (the English and French one, which gives "+" with
// Shift); Minus, Digit0 and Enter include the number block's keys.
enum class Key : std::uint8_t {
    S,
    Enter,
    A,
    O,
    Z,
    R,
    L,
    Plus,
    Equals,
    Minus,
    Digit0,
    Delete,
    Backspace,
    Escape,
    ArrowDown,
    ArrowUp,
};

// Takes every press of `key` in this frame (a repeat of a held key counts as a press) with the
// command modifier held (`command`) or not held, Shift not looked at, out of the frame's input,
// so no widget drawn later in the frame sees it. True when there was at least one. A press with
// Alt held is never taken: AltGr is Ctrl+Alt, and types characters.
bool take_key_press(Key key, bool command);

// A text field holds the keyboard focus and receives the keys typed.
bool text_field_wants_keyboard();

// The pointer over the window; none while it is outside the window or unknown.
std::optional<ImVec2> pointer_in_window();

// A primary or other pointer button was released in this frame.
bool any_pointer_button_released();

}  // namespace vyk
