/*
 * Checks quarter turns of pages, first on annotations alone and then through
 * rotate_selected_pages, which turns pixels, annotations and thumbnail together. Annotation points
 * are fractions of the page's width and height and stroke widths are fractions of its width, so
 * both must be recalculated when the sides swap. The tests keep the shared image from before a
 * turn and compare single pixels or all samples with it, which also shows that turning builds a
 * new image instead of changing the old one.
 */
#include <gtest/gtest.h>

#include "main/app.h"
#include "main/rotation.h"
#include "support/image_files.h"
#include "support/recording_backend.h"
#include "support/test_app.h"

namespace vyk {

namespace {

Annotation stroke(std::vector<Point> points, float width) {
    Annotation annotation;
    annotation.kind = AnnotationKind::Pen;
    annotation.points = std::move(points);
    annotation.width = width;
    return annotation;
}

// Returns the raw bytes of one pixel, so the same comparison works for any format. Rows are
// stepped by row_bytes(), and x and y must lie inside the image because nothing is checked here.
std::vector<std::uint8_t> pixel(const PageImage& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t size = pixel_size(image.format);
    const auto* at = image.samples.data() + y * image.row_bytes() + x * size;
    return {at, at + size};
}

TEST(RotateAnnotations, PointsTurnWithThePageAndWidthsKeepTheirPixels) {
    std::vector<Annotation> clockwise = {stroke({{0.25f, 0.1f}}, 0.005f)};
    std::vector<Annotation> counter = clockwise;
    // The size passed is the one before the turn. Clockwise, (x, y) becomes (1 - y, x), so (0.25,
    // 0.1) gives (0.9, 0.25); counter-clockwise it becomes (y, 1 - x), which gives (0.1, 0.75).
    rotate_annotations(clockwise, 2480, 3508, true);
    rotate_annotations(counter, 2480, 3508, false);
    EXPECT_FLOAT_EQ(clockwise[0].points[0].x, 0.9f);
    EXPECT_FLOAT_EQ(clockwise[0].points[0].y, 0.25f);
    EXPECT_FLOAT_EQ(counter[0].points[0].x, 0.1f);
    EXPECT_FLOAT_EQ(counter[0].points[0].y, 0.75f);
    // The stroke is 0.005 * 2480 = 12.4 pixels wide. The page is 3508 wide after the turn, and
    // 12.4 / 3508 = 0.0035348.
    EXPECT_NEAR(clockwise[0].width, 0.0035348f, 1e-6f);
}

TEST(RotateSelectedPages, TurnsPixelsAnnotationsAndThumbnail) {
    RecordingUi ui;
    App app;
    app.pages.push_back(test_page(test_pattern(PixelFormat::Rgb8, 2480, 3508)));
    Annotation box = stroke({{0.1f, 0.2f}, {0.3f, 0.4f}}, 0.005f);
    box.kind = AnnotationKind::Rectangle;
    app.pages[0].annotations = {box};
    // Both slots start with a texture named "page", so the checks below can tell that the
    // thumbnail was replaced and the view texture dropped.
    app.pages[0].view_texture = app.pages[0].thumbnail =
        std::make_shared<RecordedTexture>("page", PageImage{});
    app.selected_annotation = AnnotationRef{0, 0};
    const SharedImage before = app.pages[0].image;  // what a save snapshot would hold

    rotate_selected_pages(app, ui.context, true);
    const PageImage& turned = *app.pages[0].image;
    ASSERT_EQ(turned.format, PixelFormat::Rgb8);
    ASSERT_EQ(turned.width, 3508u);
    ASSERT_EQ(turned.height, 2480u);
    // Clockwise, pixel (x, y) moves to (height - 1 - y, x), so (0, 0) lands at (3507, 0).
    EXPECT_EQ(pixel(turned, 3507, 0), pixel(*before, 0, 0));  // top-left became top-right
    EXPECT_EQ(app.pages[0].thumbnail->name(), "thumb");
    EXPECT_EQ(app.pages[0].thumbnail->width(), 260u);  // landscape now
    EXPECT_FALSE(app.pages[0].view_texture);
    EXPECT_EQ(app.selected_annotation, std::nullopt);
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(before->width, 2480u);  // the old image is untouched
    // The first corner was (0.1, 0.2), and its new x is 1 - 0.2.
    EXPECT_FLOAT_EQ(app.pages[0].annotations[0].points[0].x, 0.8f);
    EXPECT_EQ(app.pages[0].dpi, 300.0f);

    // The first of these turns cancels the clockwise one; the second makes the page 2480 high, so
    // its bottom row is 2479.
    rotate_selected_pages(app, ui.context, false);
    rotate_selected_pages(app, ui.context, false);
    // Net one counter-clockwise turn: the old top-left is the bottom-left.
    EXPECT_EQ(pixel(*app.pages[0].image, 0, 2479), pixel(*before, 0, 0));
}

// The sides are odd and unequal, so a mix-up of width and height would show. Pixels are only moved
// and must match exactly, while the points pass through 1 - x in floating point and may be off by
// a rounding error.
TEST(RotateSelectedPages, FourTurnsGiveTheSamePageBack) {
    RecordingUi ui;
    App app;
    app.pages.push_back(test_page(test_pattern(PixelFormat::Gray8, 97, 131)));
    app.pages[0].annotations = {stroke({{0.25f, 0.1f}, {0.7f, 0.9f}}, 0.005f)};
    const std::vector<Annotation> original = app.pages[0].annotations;
    const SharedImage before = app.pages[0].image;
    for (int i = 0; i < 4; ++i)
        rotate_selected_pages(app, ui.context, true);
    EXPECT_EQ(app.pages[0].image->format, PixelFormat::Gray8);
    EXPECT_TRUE(app.pages[0].image->samples == before->samples);
    const Annotation& back = app.pages[0].annotations[0];
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(back.points[i].x, original[0].points[i].x, 1e-6f);
        EXPECT_NEAR(back.points[i].y, original[0].points[i].y, 1e-6f);
    }
    EXPECT_NEAR(back.width, 0.005f, 1e-8f);
}

TEST(RotateSelectedPages, TurnsTheSelectionAndTheCurrentPageOnly) {
    RecordingUi ui;
    App app;
    for (int i = 0; i < 4; ++i)
        app.pages.push_back(test_page(test_pattern(PixelFormat::Rgba16, 6, 4)));
    // Pages 0 and 2 are flagged and page 1 is only current, so the first three turn from 6 x 4 to
    // 4 x 6 and the last stays.
    app.pages[0].selected = app.pages[2].selected = true;
    app.current_page = 1;
    rotate_selected_pages(app, ui.context, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(app.pages[i].image->width, 4u) << i;
        EXPECT_EQ(app.pages[i].image->format, PixelFormat::Rgba16);
    }
    EXPECT_EQ(app.pages[3].image->width, 6u);
    EXPECT_EQ(app.current_page, 1u);
    EXPECT_EQ(app.pages[1].selected, false);  // selection flags are not touched
}

}  // namespace

}  // namespace vyk
