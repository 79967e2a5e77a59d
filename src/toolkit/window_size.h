#pragma once
// The sizes of the window: given in points, turned into pixels at the window's content scale,
// and kept within the work area of the monitor it is on, so that the window can always be seen,
// moved and resized whole (a large minimum at 200 % can exceed a small screen).

namespace vyk {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// No bound: for a window on no monitor that the window library knows of.
inline constexpr PixelSize UNBOUNDED_ROOM{1 << 24, 1 << 24};

// A size in points at `scale`, in whole pixels, no larger than `room` and at least one pixel.
PixelSize pixels_within(float width_pt, float height_pt, float scale, PixelSize room);

// The size that keeps a window's size in points when its content scale changes from
// `old_scale` to `new_scale` (a move to a monitor of another scale), no larger than `room`.
PixelSize size_kept_in_points(PixelSize size, float old_scale, float new_scale, PixelSize room);

}  // namespace vyk
