#pragma once
// The pointer over an area of the window: which cursor it shows, and clicks and drags told
// apart the way a user means them.

#include <imgui.h>

#include <cstdint>

namespace vyk {

// The cursors the GUI library lacks are the window shell's: crosshair, grab and grabbing hands
// (and the text cursor, for a uniform way to ask).
enum class PointerCursor : std::uint8_t { Default, Crosshair, Text, Grab, Grabbing };

// Asks for `cursor` while this frame lasts; the last request of a frame counts, and a frame
// without one shows the GUI library's own cursor.
void set_pointer_cursor(PointerCursor cursor);
// What the current (or, after it has ended, the last) frame asked for.
PointerCursor pointer_cursor();

// A pointer that moves less than this far from where the primary button went down, in points,
// makes a click on release; farther, a drag. Short enough that a drag of a few points still
// draws a shape.
inline constexpr float DRAG_THRESHOLD_PT = 2.0f;

// This frame's primary-button interaction with one rectangle, in screen coordinates.
struct PointerSense {
    bool hovered = false;
    bool clicked = false;       // released over it without having dragged, or activated
    bool drag_started = false;  // this frame; `dragging` is true too
    bool dragging = false;
    bool drag_stopped = false;  // released after a drag, this frame
    ImVec2 press_position;      // where the button went down
    ImVec2 position;            // the pointer now
    ImVec2 delta;  // moved in this frame; from the press position in the frame a drag starts
};

// Senses the rectangle min … max (of at least one pixel each way, else nothing is sensed) as
// an item of the current window, with a stable `id` of that window; the layout cursor is left
// below it. The drag state is kept with the GUI library's own widget state.
PointerSense sense_pointer(const char* id, ImVec2 min, ImVec2 max);

// Allocates a rectangle of exactly `size` at the layout cursor and senses it the way a cell of a
// list is used: a drag starts past the GUI library's own drag threshold, and an activation from
// the keyboard is a click too. `id` names it within the current window.
PointerSense sense_click_and_drag(const char* id, ImVec2 size);

}  // namespace vyk
