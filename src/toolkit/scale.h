#pragma once
// Sizes in the interface are given in points; the window's content scale turns them into
// pixels. The window shell sets the scale once its window exists; without one it is 1.

namespace vyk {

inline float& content_scale() {
    static float scale = 1.0f;
    return scale;
}

inline float pt(float points) {
    return points * content_scale();
}

}  // namespace vyk
