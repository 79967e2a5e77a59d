#pragma once
// A vertical scroll area that scrolls the way a desktop list does: the wheel glides to its goal
// instead of jumping; only the wheel and the scroll bar move it. The GUI library keeps its
// offset under its id.

#include <imgui.h>

#include "ui_port/ui_context.h"

namespace vyk {

struct ScreenRect {
    ImVec2 min, max;
};

// Opens the area at the layout cursor, `content_width` points wide plus its scroll bar, down to
// the bottom of the free space. Returns the visible part of the content. Asks for repaints while
// it is still moving. Each call is matched by end_vertical_scroll_area().
ScreenRect begin_vertical_scroll_area(const char* id, float content_width, const UiContext& ui);
void end_vertical_scroll_area();

}  // namespace vyk
