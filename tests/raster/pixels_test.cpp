/*
 * Checks pixel conversion, quarter turns, cropping and box resampling on images small enough to
 * work out by hand. Expected values are either written out as bytes or read from the source image
 * at the coordinates a pixel came from. Samples wider than a byte are copied in and out with
 * memcpy, since the image stores them as plain bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "raster/box_sample.h"
#include "raster/convert.h"
#include "raster/transform.h"
#include "support/image_files.h"

namespace vyk {

namespace {

constexpr PixelFormat ALL_FORMATS[] = {
    PixelFormat::Gray8,  PixelFormat::GrayAlpha8,  PixelFormat::Rgb8,  PixelFormat::Rgba8,
    PixelFormat::Gray16, PixelFormat::GrayAlpha16, PixelFormat::Rgb16, PixelFormat::Rgba16,
    PixelFormat::Rgb32F, PixelFormat::Rgba32F};

// One pixel of any format from per-channel values given as fractions of full scale.
PageImage one_pixel(PixelFormat format, std::initializer_list<double> channels) {
    PageImage image;
    image.format = format;
    image.width = image.height = 1;
    // The buffer is sized from the format alone, so the caller must give no more values than the
    // format has channels.
    image.samples.resize(pixel_size(format));
    std::size_t c = 0;
    for (double v : channels) {
        std::uint8_t* at = image.samples.data() + c++ * sample_size(format);
        // Integer samples are rounded, not truncated: 0.2 becomes 51 and 0.6 becomes 153 in eight
        // bits.
        if (sample_size(format) == 1) {
            *at = std::uint8_t(std::lround(v * 255));
        } else if (sample_size(format) == 2) {
            const auto s = std::uint16_t(std::lround(v * 65535));
            std::memcpy(at, &s, 2);
        } else {
            // Floats go in unclamped, so values outside 0 … 1 and NaN reach the conversion under
            // test.
            const auto f = float(v);
            std::memcpy(at, &f, 4);
        }
    }
    return image;
}

std::vector<std::uint8_t> pixels_of(const PageImage& image) {
    return image.samples;
}
using Px = std::vector<std::uint8_t>;

TEST(Convert, EveryFormatToRgb8Gray8AndRgba8) {
    struct Case {
        PixelFormat format;
        std::initializer_list<double> channels;
        Px rgb, gray, rgba;
    };
    // Grey follows the weights 0.299, 0.587 and 0.114: full red gives 76, green 150 and blue 29.
    // The first float case gives 0.299 × 0.5 + 0.587 × 1 = 0.7365, or 188 of 255. The 16-bit value
    // 32896 is 128 × 257 and so becomes exactly 128. NaN counts as 0. A zero alpha leaves the
    // colours as they are, for nothing is blended, and formats without alpha become opaque.
    const Case cases[] = {
        {PixelFormat::Gray8, {0.2}, {51, 51, 51}, {51}, {51, 51, 51, 255}},
        {PixelFormat::GrayAlpha8, {0.2, 0.0}, {51, 51, 51}, {51}, {51, 51, 51, 0}},
        {PixelFormat::Rgb8, {1, 0, 0}, {255, 0, 0}, {76}, {255, 0, 0, 255}},
        {PixelFormat::Rgba8, {0, 1, 0, 0.6}, {0, 255, 0}, {150}, {0, 255, 0, 153}},
        {PixelFormat::Gray16, {32896 / 65535.0}, {128, 128, 128}, {128}, {128, 128, 128, 255}},
        {PixelFormat::GrayAlpha16, {1, 1}, {255, 255, 255}, {255}, {255, 255, 255, 255}},
        {PixelFormat::Rgb16, {0, 0, 1}, {0, 0, 255}, {29}, {0, 0, 255, 255}},
        {PixelFormat::Rgba16, {1, 1, 1, 0}, {255, 255, 255}, {255}, {255, 255, 255, 0}},
        // Float samples are clamped to 0 … 1.
        {PixelFormat::Rgb32F, {0.5, 2.0, -1.0}, {128, 255, 0}, {188}, {128, 255, 0, 255}},
        {PixelFormat::Rgba32F, {std::nan(""), 0, 0, 1}, {0, 0, 0}, {0}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        const PageImage pixel = one_pixel(c.format, c.channels);
        EXPECT_EQ(pixels_of(to_rgb8(pixel)), c.rgb) << int(c.format);
        EXPECT_EQ(pixels_of(to_gray8(pixel)), c.gray) << int(c.format);
        EXPECT_EQ(pixels_of(to_rgba8(pixel)), c.rgba) << int(c.format);
        EXPECT_EQ(to_rgb8(pixel).format, PixelFormat::Rgb8);
    }
}

// The bytes of pixel (x, y).
Px pixel_at(const PageImage& image, std::uint32_t x, std::uint32_t y) {
    // The offset is in bytes: whole rows first, then whole pixels. The coordinates must lie inside
    // the image, as nothing is checked here.
    const std::size_t size = pixel_size(image.format);
    const auto* at = image.samples.data() + y * image.row_bytes() + x * size;
    return Px(at, at + size);
}

TEST(RotateQuarter, MovesCornersInEveryFormat) {
    for (PixelFormat format : ALL_FORMATS) {
        // Wider than a rotation tile so that tile edges are crossed.
        const PageImage image = test_pattern(format, 70, 3);
        const PageImage cw = rotate_quarter(image, true);
        const PageImage ccw = rotate_quarter(image, false);
        // These stop the test on a wrong shape, before the loops below index by the expected size.
        ASSERT_EQ(cw.format, format);
        ASSERT_EQ(cw.width, 3u);
        ASSERT_EQ(cw.height, 70u);
        // Clockwise the old top-left is the new top-right; counter-clockwise the bottom-left.
        EXPECT_EQ(pixel_at(cw, 2, 0), pixel_at(image, 0, 0));
        EXPECT_EQ(pixel_at(ccw, 0, 69), pixel_at(image, 0, 0));
        for (std::uint32_t y = 0; y < 3; ++y) {
            for (std::uint32_t x = 0; x < 70; ++x) {
                // Clockwise, source row y becomes column 3 - 1 - y and source column x becomes row
                // x. The source's top-right pixel (69, 0) lands at (2, 69) clockwise and at (0, 0)
                // counter-clockwise.
                ASSERT_EQ(pixel_at(cw, 2 - y, x), pixel_at(image, x, y));
                ASSERT_EQ(pixel_at(ccw, y, 69 - x), pixel_at(image, x, y));
            }
        }
        // Four quarter turns make a full one, and a turn each way cancels out, so both must
        // restore the exact samples.
        PageImage turned = image;
        for (int i = 0; i < 4; ++i)
            turned = rotate_quarter(turned, true);
        EXPECT_TRUE(turned.samples == image.samples);
        EXPECT_TRUE(rotate_quarter(cw, false).samples == image.samples);
    }
}

TEST(Crop, KeepsFormatAndCutsBackToTheImage) {
    const PageImage image = test_pattern(PixelFormat::Rgb16, 10, 8);
    // The arguments are left, top, width and height. The cut's last pixel (3, 1) is therefore the
    // source's (2 + 3, 3 + 1) = (5, 4).
    const PageImage inside = crop(image, 2, 3, 4, 2);
    ASSERT_EQ(inside.format, PixelFormat::Rgb16);
    ASSERT_EQ(inside.width, 4u);
    ASSERT_EQ(inside.height, 2u);
    EXPECT_EQ(pixel_at(inside, 0, 0), pixel_at(image, 2, 3));
    EXPECT_EQ(pixel_at(inside, 3, 1), pixel_at(image, 5, 4));
    // From (8, 6) only 10 - 8 = 2 columns and 8 - 6 = 2 rows remain, so the requested 100 × 100
    // shrinks to 2 × 2.
    const PageImage overhanging = crop(image, 8, 6, 100, 100);
    EXPECT_EQ(overhanging.width, 2u);
    EXPECT_EQ(overhanging.height, 2u);
    EXPECT_EQ(pixel_at(overhanging, 1, 1), pixel_at(image, 9, 7));
    // A start beyond both edges gives an empty image, not an error.
    const PageImage outside = crop(image, 20, 20, 5, 5);
    EXPECT_EQ(outside.width, 0u);
    EXPECT_TRUE(outside.samples.empty());
}

// The values run row by row from the top and must number width × height, which is not checked
// here.
PageImage grey_from(std::uint32_t width, std::uint32_t height, Px values) {
    PageImage image;
    image.format = PixelFormat::Gray8;
    image.width = width;
    image.height = height;
    image.samples = std::move(values);
    return image;
}

TEST(BoxSample, AveragesEachSourcePixelIntoExactlyOneBox) {
    // 5 → 2 per axis: boxes of columns {0, 1, 2} and {3, 4}, rows likewise.
    const PageImage image = grey_from(5, 5, {0,   10,  20,  30,  40,   //
                                             50,  60,  70,  80,  90,   //
                                             100, 110, 120, 130, 140,  //
                                             150, 160, 170, 180, 190,  //
                                             200, 210, 220, 230, 240});
    // The boxes differ in size, so each sum is divided by its own count of pixels: 9, 6, 6 and 4.
    const PageImage small = box_sample(image, 2, 2);
    EXPECT_EQ(small.format, PixelFormat::Gray8);
    // (0+10+20+50+60+70+100+110+120) / 9 = 60; (30+40+80+90+130+140) / 6 = 85;
    // (150+160+170+200+210+220) / 6 = 185; (180+190+230+240) / 4 = 210.
    EXPECT_EQ(small.samples, (Px{60, 85, 185, 210}));
}

TEST(BoxSample, EnlargesByBlendingNeighbours) {
    const PageImage image = grey_from(2, 1, {0, 200});
    // 2 → 8: pixels 0 and 4 take source pixels 0 and 1; the others blend at i / 4.
    const PageImage wide = box_sample(image, 8, 1);
    // Pixel 1 is 0 × 3/4 + 200 × 1/4 = 50. Pixels 5 to 7 have no source neighbour on their right,
    // so they repeat the edge value 200.
    EXPECT_EQ(wide.samples, (Px{0, 50, 100, 150, 200, 200, 200, 200}));
}

TEST(BoxSample, KeepsWideAndFloatFormats) {
    const PageImage wide = box_sample(test_pattern(PixelFormat::Rgba16, 40, 30), 4, 3);
    EXPECT_EQ(wide.format, PixelFormat::Rgba16);
    // Four 16-bit channels take 8 bytes a pixel, 96 bytes in all.
    EXPECT_EQ(wide.byte_count(), 4u * 3 * 8);
    PageImage floats = test_pattern(PixelFormat::Rgb32F, 2, 1);
    // Two RGB pixels, (0.25, 0.5, 1) and (0.75, 0, 0), overwrite the pattern. The channels are
    // averaged separately: (0.25 + 0.75) / 2 = 0.5, then 0.25 and 0.5.
    const float values[] = {0.25f, 0.5f, 1.0f, 0.75f, 0.0f, 0.0f};
    std::memcpy(floats.samples.data(), values, sizeof values);
    const PageImage one = box_sample(floats, 1, 1);
    float out[3];
    std::memcpy(out, one.samples.data(), sizeof out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    // With no source pixels to average, the result still has the requested 3 × 2 size, filled with
    // zeros at one byte a pixel.
    const PageImage empty = box_sample(PageImage{}, 3, 2);
    EXPECT_EQ(empty.samples, Px(6, 0));
}

}  // namespace

}  // namespace vyk
