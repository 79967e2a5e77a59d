#pragma once
// Sizes in the interface are given in points; the window's content scale turns them into
// pixels. The scale is that of the current GUI context's visuals (toolkit/visuals.h), which follow
// the window; without them it is 1.

namespace vyk {

float content_scale();

inline float pt(float points) {
    return points * content_scale();
}

}  // namespace vyk
