// Redactions blacken the pixels of their rectangle, in a copy of the page image.

#include <gtest/gtest.h>

#include "pdf/burn_in.h"

namespace vyk {

namespace {
// The default of 200 is not black, so a zero sample can only come from the burning. The samples
// start empty because byte_count() needs the format and size first.
PageImage filled(PixelFormat format, std::uint32_t width, std::uint32_t height,
                 std::uint8_t value = 200) {
    PageImage image{format, width, height, {}};
    image.samples.assign(image.byte_count(), value);
    return image;
}

Annotation redaction(std::vector<Point> points) {
    return Annotation{AnnotationKind::Redaction, std::move(points), {}, 0, {0, 0, 0}};
}

// The black pixels of a grey image, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> black_pixels(const PageImage& image) {
    // The index y * width + x counts one byte per pixel and no row padding, so this holds for
    // Gray8 images only.
    std::vector<std::pair<int, int>> black;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (image.samples[y * image.width + x] == 0) black.push_back({int(x), int(y)});
        }
    }
    return black;
}

TEST(BurnIn, RectangleBoundsRoundOutwards) {
    PageImage page = filled(PixelFormat::Gray8, 1000, 1000);
    // Left and top edges round down, right and bottom edges round up: x runs from 100.4 to 100.6
    // and becomes 100 to 101, y from 200 to 200.9 and becomes 200 to 201, which leaves one pixel.
    PageImage burned = burn_in_redactions(page, {redaction({{0.1004f, 0.2f}, {0.1006f, 0.2009f}})});
    EXPECT_EQ(black_pixels(burned), (std::vector<std::pair<int, int>>{{100, 200}}));
}

TEST(BurnIn, CornersInAnyOrderAndClippedToThePage) {
    PageImage page = filled(PixelFormat::Gray8, 10, 10);
    auto forward = burn_in_redactions(page, {redaction({{0.2f, 0.3f}, {0.5f, 0.6f}})});
    auto backward = burn_in_redactions(page, {redaction({{0.5f, 0.6f}, {0.2f, 0.3f}})});
    // Columns 2 to 4 by rows 3 to 5, as the far edges 5 and 6 are exclusive.
    EXPECT_EQ(black_pixels(forward).size(), 9u);
    EXPECT_EQ(forward.samples, backward.samples);

    // Partly outside: clipped; entirely to the right: nothing.
    auto partly = burn_in_redactions(page, {redaction({{-0.5f, 0.8f}, {0.15f, 1.7f}})});
    // x from -5 to 1.5 is cut to columns 0 and 1, y from 8 to 17 is cut to rows 8 and 9.
    EXPECT_EQ(black_pixels(partly),
              (std::vector<std::pair<int, int>>{{0, 8}, {1, 8}, {0, 9}, {1, 9}}));
    auto outside = burn_in_redactions(page, {redaction({{1.0f, 0.1f}, {1.5f, 0.9f}})});
    EXPECT_TRUE(black_pixels(outside).empty());

    // One point spans nothing; no point at all neither.
    EXPECT_TRUE(black_pixels(burn_in_redactions(page, {redaction({{0.5f, 0.5f}})})).empty());
    EXPECT_TRUE(black_pixels(burn_in_redactions(page, {redaction({})})).empty());
}

TEST(BurnIn, OnlyRedactionsBurnAndTheSourceStaysUnchanged) {
    PageImage page = filled(PixelFormat::Rgb8, 4, 4);
    Annotation pen{AnnotationKind::Pen, {{0, 0}, {1, 1}}, {}, 0.5f, {0, 0, 0}};
    PageImage burned = burn_in_redactions(page, {pen, redaction({{0, 0}, {0.5f, 0.25f}})});
    EXPECT_EQ(burned.format, PixelFormat::Rgb8);
    // Half of four columns by a quarter of four rows is two pixels of three samples each; the wide
    // black pen line adds none.
    EXPECT_EQ(std::count(burned.samples.begin(), burned.samples.end(), 0), 2 * 3);
    EXPECT_EQ(std::count(page.samples.begin(), page.samples.end(), 200), 4 * 4 * 3);
    EXPECT_FALSE(has_redaction({pen}));
    // The kind alone decides, so a redaction without points counts too.
    EXPECT_TRUE(has_redaction({pen, redaction({})}));
}

TEST(BurnIn, FormatsOtherThanGreyAndRgbBecomeRgb) {
    // Even when the rectangle is empty.
    for (PixelFormat format : {PixelFormat::GrayAlpha8, PixelFormat::Rgba8}) {
        PageImage page = filled(format, 4, 4);
        PageImage burned = burn_in_redactions(page, {redaction({{0.5f, 0.5f}})});
        EXPECT_EQ(burned.format, PixelFormat::Rgb8);
        // Sixteen pixels of three samples each: the alpha is gone.
        EXPECT_EQ(burned.samples.size(), 4u * 4 * 3);
    }
    PageImage gray = burn_in_redactions(filled(PixelFormat::Gray8, 4, 4), {redaction({})});
    EXPECT_EQ(gray.format, PixelFormat::Gray8);
}
}  // namespace

}  // namespace vyk
