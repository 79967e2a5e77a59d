/*
 * Scales, rounds and clamps width and height separately, so a tight room on one side can change
 * the window's proportions.
 */
#include "toolkit/window_size.h"

#include <algorithm>
#include <cmath>

namespace vyk {

namespace {
int pixels_within(float pixels, int room) {
    // A room of zero or less counts as 1, because the clamp needs its upper bound at or above its
    // lower one.
    return std::clamp(int(std::lround(pixels)), 1, std::max(room, 1));
}
}  // namespace

PixelSize pixels_within(float width_pt, float height_pt, float scale, PixelSize room) {
    return {pixels_within(width_pt * scale, room.width),
            pixels_within(height_pt * scale, room.height)};
}

PixelSize size_kept_in_points(PixelSize size, float old_scale, float new_scale, PixelSize room) {
    // 1500 pixels at scale 1.5 are 1000 points, hence 2000 pixels at scale 2 before clamping.
    const float points_per_pixel = old_scale > 0 ? 1.0f / old_scale : 1.0f;
    return pixels_within(float(size.width) * points_per_pixel,
                         float(size.height) * points_per_pixel, new_scale, room);
}

}  // namespace vyk
