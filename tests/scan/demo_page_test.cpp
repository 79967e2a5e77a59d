// The demo scanner's synthetic page.

#include <gtest/gtest.h>

#include <array>

#include "raster/convert.h"
#include "scan/demo_page.h"

namespace vyk {

namespace {
using Rgb = DemoColor;

// Takes three bytes per pixel, so it fits Rgb8 images only, and x and y must lie inside the image
// because nothing checks them.
Rgb pixel(const PageImage& image, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = image.samples.data() + y * image.row_bytes() + 3 * x;
    return {p[0], p[1], p[2]};
}

// The painted columns [first, last] of a row, by colour.
std::pair<std::uint32_t, std::uint32_t> span_of(const PageImage& image, std::uint32_t y,
                                                Rgb color) {
    // The start values are the wrong way round on purpose: a row without the colour returns
    // {width, 0}, which no painted span can equal. Gaps between first and last go unnoticed.
    std::uint32_t first = image.width, last = 0;
    for (std::uint32_t x = 0; x < image.width; ++x) {
        if (pixel(image, x, y) == color) {
            first = std::min(first, x);
            last = x;
        }
    }
    return {first, last};
}

// The painted rows [first, last] of a column from row `from` on, by colour.
std::pair<std::uint32_t, std::uint32_t> rows_of(const PageImage& image, std::uint32_t x, Rgb color,
                                                std::uint32_t from = 0) {
    // As in span_of, a column without the colour gives {height, 0}. Rows above `from` are not
    // looked at.
    std::uint32_t first = image.height, last = 0;
    for (std::uint32_t y = from; y < image.height; ++y) {
        if (pixel(image, x, y) == color) {
            first = std::min(first, y);
            last = y;
        }
    }
    return {first, last};
}

using Span = std::pair<std::uint32_t, std::uint32_t>;
}  // namespace

TEST(DemoPage, PaintsTheWorkedExampleExactly) {
    ScannedPage page = make_demo_page(1, 100, false);
    const PageImage& image = page.image;
    // These are assertions that end the test, since the reads below index three-byte pixels at
    // fixed positions.
    ASSERT_EQ(image.format, PixelFormat::Rgb8);
    ASSERT_EQ(image.width, 827u);
    ASSERT_EQ(image.height, 1169u);
    EXPECT_EQ(page.dpi, 100.0f);
    EXPECT_EQ(span_of(image, 100, DEMO_TITLE), Span(82, 263));
    EXPECT_EQ(rows_of(image, 150, DEMO_TITLE), Span(81, 121));
    // Only the first row is compared, because the column crosses several text lines and last would
    // belong to a lower one.
    EXPECT_EQ(rows_of(image, 150, DEMO_TEXT).first, 315u);
    EXPECT_EQ(span_of(image, 320, DEMO_TEXT), Span(82, 708));
    EXPECT_EQ(rows_of(image, 100, DEMO_TEXT).first, 315u);
    // The first text line covers rows 315 to 325, so this pair pins its lower edge to the row.
    EXPECT_EQ(pixel(image, 82, 325), DEMO_TEXT);
    EXPECT_EQ(pixel(image, 82, 326), DEMO_PAPER);
    EXPECT_EQ(span_of(image, 570, DEMO_TEXT).second, 338u);  // row 570 lies in text line 8
    EXPECT_EQ(span_of(image, 1120, DEMO_HEADER), Span(380, 445));
    // Starting at row 1000 keeps paint of the same colour higher up out of the result.
    EXPECT_EQ(rows_of(image, 400, DEMO_HEADER, 1000), Span(1116, 1124));
    EXPECT_EQ(pixel(image, 0, 0), DEMO_PAPER);
}

TEST(DemoPage, LimitsTheResolutionToOneHundredToOneHundredFifty) {
    // Sizes are cut off, not rounded: 8.27 × 150 = 1240.5 gives 1240 and 11.69 × 120 = 1402.8
    // gives 1402. The largest 32-bit value must end at the upper limit too.
    struct Case {
        std::uint32_t dpi, width, height;
        float resolution;
    } cases[] = {{0, 827, 1169, 100},    {50, 827, 1169, 100},          {100, 827, 1169, 100},
                 {120, 992, 1402, 120},  {150, 1240, 1753, 150},        {200, 1240, 1753, 150},
                 {600, 1240, 1753, 150}, {4294967295u, 1240, 1753, 150}};
    for (const auto& c : cases) {
        ScannedPage page = make_demo_page(2, c.dpi, false);
        EXPECT_EQ(page.image.width, c.width) << c.dpi;
        EXPECT_EQ(page.image.height, c.height) << c.dpi;
        EXPECT_EQ(page.dpi, c.resolution) << c.dpi;
    }
}

TEST(DemoPage, SameNumberSamePictureNextNumberOtherLines) {
    ScannedPage first = make_demo_page(5, 100, false);
    EXPECT_EQ(first.image.samples, make_demo_page(5, 100, false).image.samples);
    ScannedPage next = make_demo_page(6, 100, false);
    // k grows by 7 modulo 23 from page to page, so every text line changes its length.
    for (std::uint32_t line = 0; line < 26; ++line) {
        std::uint32_t row = std::uint32_t((float(line) * 0.027f + 0.27f) * 1169.0f) + 1;
        // A row without text would give 0 on both pages and fail here as well.
        EXPECT_NE(span_of(first.image, row, DEMO_TEXT).second,
                  span_of(next.image, row, DEMO_TEXT).second)
            << line;
    }
    // Only the low 32 bits of the page number count.
    EXPECT_EQ(make_demo_page(5 + (std::uint64_t(1) << 32), 100, false).image.samples,
              first.image.samples);
}

TEST(DemoPage, GreyPageIsTheLuminanceOfTheColourPage) {
    ScannedPage colour = make_demo_page(3, 120, false);
    ScannedPage grey = make_demo_page(3, 120, true);
    EXPECT_EQ(grey.image.format, PixelFormat::Gray8);
    EXPECT_EQ(grey.dpi, 120.0f);
    // Compared byte for byte, so the grey page must round exactly as to_gray8 does.
    EXPECT_EQ(grey.image.samples, to_gray8(colour.image).samples);
}

}  // namespace vyk
