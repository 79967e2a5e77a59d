#pragma once
// The four fixed panels of the window: no outline, no shadow, no corners, no outer margin, not
// resizable. Panels take their strip from the free area of the frame in the order they are
// begun; a top or bottom panel is ended by end_strip(), the others by end_panel().

#include <imgui.h>

#include "ui_port/ui_context.h"

namespace vyk {

// Inner margins in points; every panel's margins are the same on opposite sides.
struct PanelMargins {
    float horizontal;
    float vertical;
};

void begin_top_panel(const char* id, PanelMargins margins, ImU32 fill);
void begin_bottom_panel(const char* id, PanelMargins margins, ImU32 fill);
void begin_left_panel(const char* id, float width_pt, PanelMargins margins, ImU32 fill);
void begin_central_panel(const char* id, ImU32 fill);
void end_panel();
// Ends a top or bottom panel. While its height is still following a change of its content, it
// asks for the next frame, so that the window settles without waiting for input.
void end_strip(const UiContext& ui);

}  // namespace vyk
