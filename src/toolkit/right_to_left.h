#pragma once
// The rest of a row laid out from its right edge towards the left: the first item stands at the
// right edge, each next one to the left of the previous. The GUI library lays out left to right
// only, so each item is placed by the width it took in the last frame (a new or changed item
// settles one frame later).

#include <imgui.h>

namespace vyk {

struct RightToLeft {
    ImGuiID id = 0;
    float right = 0;  // where the next item ends
    float top = 0;
    int index = 0;
};

// From the right edge of the current window's content region, on the current line.
RightToLeft begin_right_to_left(const char* id);
// Before each item: moves the layout cursor to where it starts.
void place_next(RightToLeft& row);
// After each item: remembers its width and moves the right edge past it.
void placed(RightToLeft& row);

}  // namespace vyk
