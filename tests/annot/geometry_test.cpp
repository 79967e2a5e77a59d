/*
 * Checks the bounding boxes of annotations and the search for the annotation under the pointer.
 * Points are fractions of the page's width and height, stroke widths are fractions of the page
 * width, and the aspect is height over width, so a vertical distance is divided by it. The bounds
 * tests call annotation_bounds directly; most hit tests go through Canvas, which turns page points
 * into screen points and expects the index of the annotation hit, or nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/annotation_geometry.h"

namespace vyk {

namespace {

// Fields not named here keep their defaults. For a text annotation `width` sets the size of the
// characters, not a stroke.
Annotation make(AnnotationKind kind, std::vector<Point> points, float width,
                std::string text = "") {
    Annotation annotation;
    annotation.kind = kind;
    annotation.points = std::move(points);
    annotation.width = width;
    annotation.text = std::move(text);
    return annotation;
}

// EXPECT_FLOAT_EQ allows a few units in the last place, which the sums and halvings in the bounds
// need.
void expect_bounds(const AnnotationBounds& actual, AnnotationBounds expected) {
    EXPECT_FLOAT_EQ(actual.min_x, expected.min_x);
    EXPECT_FLOAT_EQ(actual.min_y, expected.min_y);
    EXPECT_FLOAT_EQ(actual.max_x, expected.max_x);
    EXPECT_FLOAT_EQ(actual.max_y, expected.max_y);
}

TEST(AnnotationBounds, StrokesGrowByHalfTheirWidthInPageWidths) {
    // Only the bad coordinate is ignored, not its point: the 0.9 beside it still sets the lower
    // edge, 0.9 + 0.005 = 0.905, while x runs from 0.2 - 0.01 to 0.4 + 0.01.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Aspect 2: half a width of 0.02 is 0.01 across and 0.005 down.
    expect_bounds(
        annotation_bounds(
            make(AnnotationKind::Pen, {{0.2f, 0.3f}, {nan, 0.9f}, {0.4f, 0.1f}}, 0.02f), 2),
        {0.19f, 0.095f, 0.41f, 0.905f});
    // An arrow's box is that of its two points; the head adds nothing.
    expect_bounds(
        annotation_bounds(make(AnnotationKind::Arrow, {{0.8f, 0.3f}, {0.64f, 0.44f}}, 0.01f), 1),
        {0.635f, 0.295f, 0.805f, 0.445f});
}

TEST(AnnotationBounds, BoxKindsUseTheirTwoCorners) {
    // The corners come in mixed order and must be sorted: the left edge is 0.1 - 0.002 = 0.098,
    // although that x belongs to the second point.
    expect_bounds(
        annotation_bounds(make(AnnotationKind::Rectangle, {{0.6f, 0.2f}, {0.1f, 0.5f}}, 0.004f), 1),
        {0.098f, 0.198f, 0.602f, 0.502f});
    // A single point gives an empty box at that point, and no points at all give a box of zeros.
    expect_bounds(annotation_bounds(make(AnnotationKind::Ellipse, {{0.3f, 0.4f}}, 0), 1),
                  {0.3f, 0.4f, 0.3f, 0.4f});
    expect_bounds(annotation_bounds(make(AnnotationKind::Redaction, {}, 0), 1), {0, 0, 0, 0});
    expect_bounds(annotation_bounds(
                      make(AnnotationKind::Redaction, {{0.6f, 0.062f}, {0.91f, 0.105f}}, 0), 1.4f),
                  {0.6f, 0.062f, 0.91f, 0.105f});
}

TEST(AnnotationBounds, TextWidthCountsCharactersNotBytes) {
    // "Größe": five characters, seven bytes of UTF-8.
    const Annotation text = make(AnnotationKind::Text, {{0.1f, 0.2f}}, 0.032f,
                                 "Gr\xc3\xb6\xc3\x9f"
                                 "e");
    // Each character is 0.54 × 0.032 = 0.01728 wide, so five make 0.0864; counting the seven bytes
    // would give 0.12096.
    expect_bounds(annotation_bounds(text, 1.25f), {0.1f, 0.2f, 0.1f + 0.0864f, 0.2f + 0.032f});
}

// The page is drawn at (100, 50) and 1000 points wide, so a page-normalised point p lies at
// (100 + 1000 p.x, 50 + 1000 a p.y) on screen.
struct Canvas {
    float aspect = 1;
    std::vector<Page> pages = std::vector<Page>(1);

    // Takes a page point and returns the index into the annotations of page 0.
    std::optional<std::size_t> hit(Point p) const {
        const Point min{100, 50}, max{1100, 50 + 1000 * aspect};
        return hit_test_annotations(min, max, 0, aspect, pages,
                                    {100 + 1000 * p.x, 50 + 1000 * aspect * p.y});
    }
    void add(Annotation annotation) { pages[0].annotations.push_back(std::move(annotation)); }
};

TEST(HitTest, TheAnnotationDrawnLastWins) {
    Canvas canvas;
    canvas.add(make(AnnotationKind::Redaction, {{0.1f, 0.1f}, {0.5f, 0.5f}}, 0));
    canvas.add(make(AnnotationKind::Redaction, {{0.3f, 0.3f}, {0.7f, 0.7f}}, 0));
    // The boxes overlap from 0.3 to 0.5, so both contain this point and the later index has to
    // win.
    EXPECT_EQ(canvas.hit({0.4f, 0.4f}), 1u);
    EXPECT_EQ(canvas.hit({0.2f, 0.2f}), 0u);
    EXPECT_EQ(canvas.hit({0.8f, 0.8f}), std::nullopt);
}

TEST(HitTest, PenDotWithinHalfWidthPlusToleranceInEveryDirection) {
    Canvas canvas;
    canvas.aspect = 1.5f;
    canvas.add(make(AnnotationKind::Pen, {{0.5f, 0.5f}}, 0.01f));
    // Reach 0.005 + 0.012 = 0.017 page widths; downwards that is 0.017 / 1.5 in y.
    for (float reach : {0.0165f, 0.0175f}) {
        // The two samples lie 0.0005 on either side of the limit, far enough that float rounding
        // cannot decide the result.
        const bool inside = reach < 0.017f;
        EXPECT_EQ(canvas.hit({0.5f + reach, 0.5f}).has_value(), inside) << reach;
        EXPECT_EQ(canvas.hit({0.5f, 0.5f - reach / 1.5f}).has_value(), inside) << reach;
        // Equal steps of reach / √2 across and down, the latter converted by the aspect, lie
        // exactly `reach` from the dot.
        const float diagonal = reach / std::sqrt(2.0f);
        EXPECT_EQ(canvas.hit({0.5f - diagonal, 0.5f + diagonal / 1.5f}).has_value(), inside)
            << reach;
    }
}

TEST(HitTest, OutlinesAreHitOnTheLineFilledBoxesAnywhere) {
    Canvas canvas;
    canvas.add(make(AnnotationKind::Rectangle, {{0.2f, 0.2f}, {0.6f, 0.6f}}, 0.005f));
    EXPECT_EQ(canvas.hit({0.2f, 0.4f}), 0u);
    // 0.01 below the bottom edge, within half the width plus tolerance: 0.0025 + 0.012 = 0.0145.
    EXPECT_EQ(canvas.hit({0.4f, 0.61f}), 0u);
    EXPECT_EQ(canvas.hit({0.4f, 0.4f}), std::nullopt);

    // Replaces the list, so the annotation under test has index 0 again.
    canvas.pages[0].annotations = {
        make(AnnotationKind::Ellipse, {{0.2f, 0.3f}, {0.6f, 0.5f}}, 0.005f)};
    EXPECT_EQ(canvas.hit({0.4f, 0.3f}), 0u);    // top of the ellipse
    EXPECT_EQ(canvas.hit({0.605f, 0.4f}), 0u);  // just outside its right end
    EXPECT_EQ(canvas.hit({0.4f, 0.4f}), std::nullopt);
    // Measured from the centre (0.4, 0.4) in half-axes of 0.2 and 0.1, the point gives 0.95² +
    // 0.9² = 1.71, where the curve has 1.
    EXPECT_EQ(canvas.hit({0.21f, 0.31f}), std::nullopt);  // corner of the box, off the curve

    canvas.pages[0].annotations = {make(AnnotationKind::Text, {{0.2f, 0.2f}}, 0.032f, "Hallo")};
    EXPECT_EQ(canvas.hit({0.2f, 0.2f}), 0u);  // edges included
    EXPECT_EQ(canvas.hit({0.28f, 0.23f}), 0u);
    // The text ends at 0.2 + 0.0864 = 0.2864. This point is only 0.0036 beyond it, so text gets no
    // tolerance around its box.
    EXPECT_EQ(canvas.hit({0.29f, 0.23f}), std::nullopt);
}

TEST(HitTest, ArrowHeadIsNotPartOfTheArrow) {
    Canvas canvas;
    canvas.add(make(AnnotationKind::Arrow, {{0.2f, 0.5f}, {0.6f, 0.5f}}, 0.005f));
    EXPECT_EQ(canvas.hit({0.4f, 0.51f}), 0u);
    // 0.03 from the shaft, more than the reach of 0.0145.
    EXPECT_EQ(canvas.hit({0.57f, 0.47f}), std::nullopt);  // where a head wing is drawn
}

TEST(HitTest, DegenerateEllipseIsHitLikeADot) {
    Canvas canvas;
    canvas.add(make(AnnotationKind::Ellipse, {{0.5f, 0.5f}, {0.5f, 0.5f}}, 0.005f));
    // Tolerance 0.0145, plus the half-axes of 0.0001.
    EXPECT_EQ(canvas.hit({0.5145f, 0.5f}), 0u);
    // The limit is 0.0146 from the centre; the hit above is 0.0145 away and this miss 0.0148.
    EXPECT_EQ(canvas.hit({0.5f, 0.5148f}), std::nullopt);
}

TEST(HitTest, PointerOutsideThePageIsClampedToItsEdge) {
    Canvas canvas;
    canvas.add(make(AnnotationKind::Pen, {{0.0f, 0.2f}, {0.0f, 0.8f}}, 0.005f));
    const Point min{100, 50}, max{1100, 1050};
    // 80 pixels left of the page, clamped to x = 0, where the stroke runs; y is (550 - 50) / 1000
    // = 0.5.
    EXPECT_EQ(hit_test_annotations(min, max, 0, 1, canvas.pages, {20, 550}), 0u);
    // Here y is clamped to 1, which is 0.2 below the end of the stroke.
    EXPECT_EQ(hit_test_annotations(min, max, 0, 1, canvas.pages, {20, 2000}), std::nullopt);
    // A page rectangle of no size gives no number: the pointer counts as the top-left corner.
    canvas.add(make(AnnotationKind::Redaction, {{0, 0}, {0.05f, 0.05f}}, 0));
    // Dividing by the zero size gives 0 / 0. The corner used instead lies inside the redaction,
    // which has index 1.
    EXPECT_EQ(hit_test_annotations({5, 5}, {5, 5}, 0, 1, canvas.pages, {5, 5}), 1u);
}

TEST(HitTest, NoPageOrNoAnnotationsIsNoHit) {
    Canvas canvas;
    EXPECT_EQ(canvas.hit({0.5f, 0.5f}), std::nullopt);
    canvas.add(make(AnnotationKind::Redaction, {{0, 0}, {1, 1}}, 0));
    // Page index 1 is past the end of a one-page list; the next call has no pages at all.
    EXPECT_EQ(hit_test_annotations({0, 0}, {10, 10}, 1, 1, canvas.pages, {5, 5}), std::nullopt);
    EXPECT_EQ(hit_test_annotations({0, 0}, {10, 10}, 0, 1, {}, {5, 5}), std::nullopt);
}

}  // namespace

}  // namespace vyk
