// The Windows SVG renderer: Direct2D where it draws SVG, else (older Windows, Wine) the icons
// rasterised at build time. Either way every built-in icon comes out white.

#include <gtest/gtest.h>

#include "toolkit/svg_rasterizer.h"
#include "ui_port/icons.h"

using namespace vyk;

namespace {

TEST(SvgRasterizer, EveryBuiltInIconIsDrawnWhiteAtEverySize) {
    for (std::uint32_t size : {16u, 18u, 20u, 48u, 64u}) {
        for (std::size_t n = 0; n < ICON_COUNT; ++n) {
            SCOPED_TRACE("icon " + std::to_string(n) + " at " + std::to_string(size));
            auto drawn = rasterize_svg(*icon_image(n, {}).svg, size, size);
            ASSERT_TRUE(drawn) << drawn.error();
            const PageImage& image = *drawn;
            ASSERT_EQ(image.format, PixelFormat::Rgba8);
            ASSERT_EQ(image.width, size);
            ASSERT_EQ(image.height, size);
            std::size_t covered = 0;
            for (std::size_t i = 0; i < image.samples.size(); i += 4) {
                if (image.samples[i + 3] < 128) continue;
                ++covered;
                EXPECT_EQ(image.samples[i], 255);
                EXPECT_EQ(image.samples[i + 1], 255);
                EXPECT_EQ(image.samples[i + 2], 255);
            }
            // Every drawing covers a good part of its square, none all of it.
            EXPECT_GT(covered, std::size_t(size) * size / 10);
            EXPECT_LT(covered, std::size_t(size) * size);
        }
    }
}

TEST(SvgRasterizer, IconsNineAndTwentyFourShowOneDrawing) {
    auto nine = rasterize_svg(*icon_image(9, {}).svg, 20, 20);
    auto twenty_four = rasterize_svg(*icon_image(24, {}).svg, 20, 20);
    ASSERT_TRUE(nine);
    ASSERT_TRUE(twenty_four);
    EXPECT_EQ(nine->samples, twenty_four->samples);
}

}  // namespace
