#pragma once
// Things that stand over the panels: areas at a fixed screen position in the foreground layer,
// the popup look for their content, and a busy spinner.

#include <imgui.h>

namespace vyk {

// A fixed, undecorated area whose top-left corner is at `top_left` (screen coordinates),
// sized by its content and drawn above every panel. Always matched by end_foreground_area().
void begin_foreground_area(const char* id, ImVec2 top_left);
void end_foreground_area();

// The popup look around a group of content: the theme's window fill and window outline, a soft
// shadow below it, an inner margin and a corner radius, both in points.
struct PopupFrame {
    ImVec2 outer_min;
    float margin = 0;
    float rounding = 0;
};
PopupFrame begin_popup_frame(float margin_pt, float rounding_pt);
void end_popup_frame(const PopupFrame& frame);

// The menu corner radius of the theme, in points.
float popup_rounding_pt();

// An animated ring segment of size × size points; it moves on as frames are drawn.
void spinner(float size_pt);

}  // namespace vyk
