#include "raster/resize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace vyk {

namespace {

PageImage grey_row_image(std::vector<std::uint8_t> values) {
    const auto width = static_cast<std::uint32_t>(values.size());
    return PageImage{PixelFormat::Gray8, width, 1, std::move(values)};
}

// The filter of one axis as its definition reads: output sample i centred at (i + 0.5) · ratio,
// the inputs within a radius of max(ratio, 1) weighed by distance and normalised.
struct Taps {
    std::int64_t first = 0;
    std::vector<float> weights;
};

Taps reference_taps(std::uint32_t input, std::uint32_t output, std::uint32_t i) {
    const float ratio = static_cast<float>(input) / static_cast<float>(output);
    const float radius = std::max(ratio, 1.0f);
    const float centre = (static_cast<float>(i) + 0.5f) * ratio;
    const std::int64_t size = input;
    Taps taps;
    taps.first = std::clamp<std::int64_t>(std::int64_t(std::floor(centre - radius)), 0, size - 1);
    const std::int64_t end =
        std::clamp<std::int64_t>(std::int64_t(std::ceil(centre + radius)), taps.first + 1, size);
    float sum = 0.0f;
    for (std::int64_t j = taps.first; j < end; ++j) {
        const float distance = std::fabs((static_cast<float>(j) - (centre - 0.5f)) / radius);
        taps.weights.push_back(std::max(0.0f, 1.0f - distance));
        sum += taps.weights.back();
    }
    for (float& weight : taps.weights)
        weight /= sum;
    return taps;
}

// The resize one sample at a time: rows first into floats, then columns, then rounded.
std::vector<std::uint8_t> reference_resize(const PageImage& image, std::uint32_t width,
                                           std::uint32_t height) {
    const std::size_t channels = channel_count(image.format);
    const std::size_t row = std::size_t(width) * channels;
    std::vector<float> rows(row * image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Taps taps = reference_taps(image.width, width, x);
            for (std::size_t c = 0; c < channels; ++c) {
                float total = 0.0f;
                for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                    const std::size_t j = std::size_t(taps.first) + k;
                    total += static_cast<float>(
                                 image.samples[(std::size_t(y) * image.width + j) * channels + c]) *
                             taps.weights[k];
                }
                rows[y * row + x * channels + c] = total;
            }
        }
    }
    std::vector<std::uint8_t> out(row * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const Taps taps = reference_taps(image.height, height, y);
        for (std::size_t x = 0; x < row; ++x) {
            float total = 0.0f;
            for (std::size_t k = 0; k < taps.weights.size(); ++k)
                total += rows[(std::size_t(taps.first) + k) * row + x] * taps.weights[k];
            const float clamped = std::clamp(total, 0.0f, 255.0f);
            out[y * row + x] = static_cast<std::uint8_t>(static_cast<double>(clamped) + 0.5);
        }
    }
    return out;
}

}  // namespace

// Worked by hand: reducing 4 → 2 weighs the samples 3 : 3 : 1 about each centre, enlarging
// 2 → 4 blends the neighbours by distance.
TEST(ResizeTriangle, WeighsNeighboursByDistance) {
    EXPECT_EQ(resize_triangle(grey_row_image({0, 100, 200, 255}), 2, 1).samples,
              (std::vector<std::uint8_t>{71, 209}));
    EXPECT_EQ(resize_triangle(grey_row_image({0, 200}), 4, 1).samples,
              (std::vector<std::uint8_t>{0, 50, 150, 200}));
    // 1.5 and 2.5: halves round up.
    EXPECT_EQ(resize_triangle(grey_row_image({1, 3}), 4, 1).samples,
              (std::vector<std::uint8_t>{1, 2, 3, 3}));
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

// The resize works on several rows and samples at once and splits the rows between threads;
// every value must still be the one the plain sums give. Odd sizes leave partial groups of rows
// and samples; tall outputs give several threads a share; pictures of extremes and of fine
// detail make the rounding count.
TEST(ResizeTriangle, EqualsThePlainSumsOnOddSizes) {
    struct Case {
        PixelFormat format;
        std::uint32_t width, height, new_width, new_height;
    };
    const Case cases[] = {
        {PixelFormat::Gray8, 2480, 77, 636, 19},  // the preview's ratio
        {PixelFormat::Gray8, 333, 1001, 97, 283},
        {PixelFormat::Rgb8, 517, 731, 131, 187},
        {PixelFormat::Rgb8, 13, 9, 5, 3},        // fewer samples than one vector
        {PixelFormat::Rgb8, 997, 45, 3, 1},      // a wide filter
        {PixelFormat::Rgba8, 71, 301, 203, 91},  // wider, not as tall
        {PixelFormat::Rgba8, 29, 17, 61, 53},    // enlarged both ways
        {PixelFormat::Gray8, 1, 555, 1, 37},
        {PixelFormat::Gray8, 123, 1, 45, 1},
        {PixelFormat::Rgb8, 1, 1, 7, 9},
        {PixelFormat::Gray8, 21, 11, 42, 22},  // doubled: many sums end in exactly one half
        {PixelFormat::Rgb8, 9, 8, 18, 16},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        const std::string name = std::to_string(channel_count(c.format)) + " channels, " +
                                 std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                                 std::to_string(c.new_width) + "x" + std::to_string(c.new_height);
        PageImage image{c.format, c.width, c.height, {}};
        image.samples.resize(image.byte_count());
        for (int picture = 0; picture < 3; ++picture) {
            SCOPED_TRACE(name + ", picture " + std::to_string(picture));
            for (std::uint8_t& sample : image.samples) {
                const auto bits = random();
                sample = picture == 0   ? static_cast<std::uint8_t>(bits)
                         : picture == 1 ? static_cast<std::uint8_t>(bits % 2 * 255)
                                        : static_cast<std::uint8_t>(236 + bits % 9);
            }
            const PageImage resized = resize_triangle(image, c.new_width, c.new_height);
            ASSERT_EQ(resized.samples, reference_resize(image, c.new_width, c.new_height));
        }
    }
}

}  // namespace vyk
