// The window's sizes in points, at the scale of its monitor and within its work area.

#include <gtest/gtest.h>

#include "toolkit/window_size.h"

namespace vyk {

TEST(WindowSize, KeepsItsSizeInPointsAcrossAContentScaleChange) {
    const struct {
        PixelSize size;
        float from, to;
        PixelSize room, kept;
    } cases[] = {
        // From a 200 % to a 100 % monitor and back: 1120 × 740 points either way.
        {{2240, 1480}, 2.0f, 1.0f, {1920, 1040}, {1120, 740}},
        {{1120, 740}, 1.0f, 2.0f, {3840, 2080}, {2240, 1480}},
        {{1120, 740}, 1.0f, 1.5f, {2560, 1400}, {1680, 1110}},
        {{1681, 1111}, 1.5f, 1.25f, {2560, 1400}, {1401, 926}},
        // Onto a monitor too small for it: as large as its work area allows.
        {{1120, 740}, 1.0f, 2.0f, {1280, 984}, {1280, 984}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(size_kept_in_points(c.size, c.from, c.to, c.room), c.kept);
    }
}

TEST(WindowSize, StaysWithinTheWorkArea) {
    const struct {
        float width_pt, height_pt, scale;
        PixelSize room, pixels;
    } cases[] = {
        {860, 480, 1.0f, {1280, 984}, {860, 480}},
        {860, 480, 1.5f, {1920, 1040}, {1290, 720}},
        // The minimum at 200 % on a 1280 × 1024 screen would be 1720 × 960 pixels.
        {860, 480, 2.0f, {1280, 984}, {1280, 960}},
        {1120, 740, 2.0f, {1280, 984}, {1280, 984}},
        {1120, 740, 1.0f, UNBOUNDED_ROOM, {1120, 740}},
        {1120, 740, 1.0f, {0, -5}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width_pt << " x " << c.height_pt << " @ " << c.scale);
        EXPECT_EQ(pixels_within(c.width_pt, c.height_pt, c.scale, c.room), c.pixels);
    }
}

}  // namespace vyk
