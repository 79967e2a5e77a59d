#include "raster/resize.h"

#include <gtest/gtest.h>

namespace {

PageImage grey_row_image(std::vector<std::uint8_t> values) {
    const auto width = static_cast<std::uint32_t>(values.size());
    return PageImage{PixelFormat::Gray8, width, 1, std::move(values)};
}

}  // namespace

// Worked by hand: reducing 4 → 2 weighs the samples 3 : 3 : 1 about each centre, enlarging
// 2 → 4 blends the neighbours by distance.
TEST(ResizeTriangle, WeighsNeighboursByDistance) {
    EXPECT_EQ(resize_triangle(grey_row_image({0, 100, 200, 255}), 2, 1).samples,
              (std::vector<std::uint8_t>{71, 209}));
    EXPECT_EQ(resize_triangle(grey_row_image({0, 200}), 4, 1).samples,
              (std::vector<std::uint8_t>{0, 50, 150, 200}));
    // Columns are filtered like rows.
    PageImage column{PixelFormat::Gray8, 1, 4, {0, 100, 200, 255}};
    EXPECT_EQ(resize_triangle(column, 1, 2).samples, (std::vector<std::uint8_t>{71, 209}));
}

// Every channel, alpha included, is filtered alike: an RGBA image gives per channel what the
// same values give as grey.
TEST(ResizeTriangle, FiltersEveryChannelAlike) {
    const std::uint32_t w = 37, h = 23;
    PageImage rgba{PixelFormat::Rgba8, w, h, std::vector<std::uint8_t>(w * h * 4)};
    PageImage channels[4];
    for (int c = 0; c < 4; ++c)
        channels[c] = {PixelFormat::Gray8, w, h, std::vector<std::uint8_t>(w * h)};
    for (std::uint32_t i = 0; i < w * h; ++i) {
        for (int c = 0; c < 4; ++c) {
            const auto value = static_cast<std::uint8_t>((i * (7 + c * 13)) ^ (i >> 3));
            rgba.samples[i * 4 + c] = value;
            channels[c].samples[i] = value;
        }
    }
    const PageImage reduced = resize_triangle(rgba, 11, 9);
    ASSERT_EQ(reduced.format, PixelFormat::Rgba8);
    for (int c = 0; c < 4; ++c) {
        const PageImage grey = resize_triangle(channels[c], 11, 9);
        for (std::size_t i = 0; i < grey.samples.size(); ++i)
            ASSERT_EQ(reduced.samples[i * 4 + c], grey.samples[i]) << "channel " << c;
    }
}
