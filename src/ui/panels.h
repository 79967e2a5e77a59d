#pragma once
// The four fixed panels of the window: no outline, no shadow, no corners, no outer margin, not
// resizable. Panels take their strip from the free area of the frame in the order they are
// begun; each begin_* is matched by end_panel().

#include <imgui.h>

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

}  // namespace vyk
