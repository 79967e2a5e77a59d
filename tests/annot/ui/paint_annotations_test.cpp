#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "annot/ui/paint_annotations.h"
#include "support/headless_ui.h"
#include "toolkit/visuals.h"

using namespace vyk;

namespace {

// What one call painted: the vertices, in screen points.
struct Painted {
    std::vector<ImDrawVert> vertices;

    ImVec4 bounds() const {
        ImVec4 box(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (const ImDrawVert& v : vertices) {
            box = {std::min(box.x, v.pos.x), std::min(box.y, v.pos.y), std::max(box.z, v.pos.x),
                   std::max(box.w, v.pos.y)};
        }
        return box;
    }
    bool all_colored(ImU32 color) const {
        for (const ImDrawVert& v : vertices) {
            if (v.col != color) return false;
        }
        return !vertices.empty();
    }
    bool all_finite() const {
        for (const ImDrawVert& v : vertices) {
            if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y)) return false;
        }
        return true;
    }
};

// Paints into a list of its own inside a real frame, without anti-aliasing, so that the
// vertices give the shapes' exact geometry.
class PaintTest : public testing::Test {
  protected:
    Painted paint(ImVec2 min, ImVec2 max, const std::vector<Annotation>& annotations) {
        Painted painted;
        harness.frame([&] {
            ImDrawList list(ImGui::GetDrawListSharedData());
            list._ResetForNewFrame();
            list.PushClipRectFullScreen();
            list.PushTextureID(ImGui::GetIO().Fonts->TexID);
            list.Flags = ImDrawListFlags_None;
            paint_annotations(list, min, max, annotations);
            painted.vertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
        });
        return painted;
    }

    HeadlessUi harness;
};

Annotation make(AnnotationKind kind, std::vector<Point> points, float width,
                Rgb color = {220, 38, 38}) {
    return {kind, std::move(points), {}, width, color};
}

TEST_F(PaintTest, StrokesAreTheirWidthOfThePageButNeverBelowSixTenthsOfAPoint) {
    struct Case {
        AnnotationKind kind;
        float page_width;
        float width;
        float stroke;
    };
    const Case cases[] = {
        {AnnotationKind::Pen, 184, 0.0025f, 0.6f},
        {AnnotationKind::Pen, 1000, 0.0025f, 2.5f},
        {AnnotationKind::Rectangle, 1000, 0.01f, 10.0f},  // a box of no height
        {AnnotationKind::Highlighter, 184, 0.022f, 0.022f * 184},
        {AnnotationKind::Highlighter, 10, 0.022f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page_width);
        // A horizontal stroke across the middle: its height on screen is the stroke.
        Painted painted = paint({0, 0}, {c.page_width, c.page_width * 1.4f},
                                {make(c.kind, {{0.1f, 0.5f}, {0.9f, 0.5f}}, c.width)});
        ImVec4 box = painted.bounds();
        EXPECT_NEAR(box.w - box.y, c.stroke, 1e-3f);
    }
}

TEST_F(PaintTest, ASinglePointIsADotAndTheHighlighterIsTranslucent) {
    Painted dot =
        paint({0, 0}, {184, 260},
              {make(AnnotationKind::Highlighter, {{0.5f, 0.5f}}, 0.022f, {250, 204, 21})});
    ImVec4 box = dot.bounds();
    EXPECT_NEAR(box.z - box.x, 0.022f * 184, 0.05f);
    EXPECT_NEAR(box.w - box.y, 0.022f * 184, 0.05f);
    EXPECT_TRUE(dot.all_colored(IM_COL32(250, 204, 21, 89)));

    Painted pen = paint({0, 0}, {184, 260}, {make(AnnotationKind::Pen, {{0.5f, 0.5f}}, 0.0025f)});
    EXPECT_NEAR(pen.bounds().z - pen.bounds().x, 0.6f, 0.05f);
    EXPECT_TRUE(pen.all_colored(IM_COL32(220, 38, 38, 255)));
}

// The three strokes of an arrow, each a quad of four vertices: shaft, wing 1, wing 2.
struct ArrowOnScreen {
    ImVec2 tail, tip, wing1, wing2;
};
ArrowOnScreen arrow_lines(const Painted& painted) {
    auto middle = [&](int quad, int end) {
        const ImDrawVert* v = &painted.vertices[std::size_t(quad * 4)];
        // AddLine's quad: vertices 0, 3 at the start and 1, 2 at the end of the segment.
        ImVec2 a = end == 0 ? v[0].pos : v[1].pos, b = end == 0 ? v[3].pos : v[2].pos;
        return ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    return {middle(0, 0), middle(0, 1), middle(1, 1), middle(2, 1)};
}
float distance(ImVec2 a, ImVec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
float angle_between(ImVec2 from, ImVec2 a, ImVec2 b) {
    const float ax = a.x - from.x, ay = a.y - from.y, bx = b.x - from.x, by = b.y - from.y;
    return std::acos((ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by)));
}

TEST_F(PaintTest, TheArrowHeadKeepsItsShapeOnScreen) {
    struct Case {
        const char* name;
        ImVec2 page;
        Point tail, tip;
        float head_in_page_widths;
    };
    const Case cases[] = {
        // 0.005 · 6 + 0.012 = 0.042 page widths.
        {"long on portrait", {500, 700}, {0.1f, 0.1f}, {0.6f, 0.5f}, 0.042f},
        // A shaft of 0.02 page widths: the head is 60 % of it, 0.012.
        {"short", {500, 700}, {0.5f, 0.5f}, {0.52f, 0.5f}, 0.012f},
        // Diagonal in page units, not on screen: the head is worked out with the aspect.
        {"landscape", {800, 400}, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.042f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Painted painted =
            paint({0, 0}, c.page, {make(AnnotationKind::Arrow, {c.tail, c.tip}, 0.005f)});
        ASSERT_EQ(painted.vertices.size(), 12u);
        ArrowOnScreen arrow = arrow_lines(painted);
        EXPECT_NEAR(distance(arrow.tip, arrow.wing1), c.head_in_page_widths * c.page.x, 0.01f);
        EXPECT_NEAR(distance(arrow.tip, arrow.wing2), c.head_in_page_widths * c.page.x, 0.01f);
        EXPECT_NEAR(angle_between(arrow.tip, arrow.tail, arrow.wing1), 0.45f, 1e-3f);
        EXPECT_NEAR(angle_between(arrow.tip, arrow.tail, arrow.wing2), 0.45f, 1e-3f);
        EXPECT_NEAR(angle_between(arrow.tip, arrow.wing1, arrow.wing2), 0.9f, 1e-3f);
    }
}

TEST_F(PaintTest, BoxesSpanTheirFirstTwoPointsWithTheStrokeCentredOnTheEdge) {
    // 5 points of stroke on a 1000-point page, half of it outside the box of (100, 200) – (500,
    // 600), whatever the order of the corners.
    for (AnnotationKind kind : {AnnotationKind::Rectangle, AnnotationKind::Ellipse}) {
        Painted painted =
            paint({0, 0}, {1000, 1000}, {make(kind, {{0.5f, 0.6f}, {0.1f, 0.2f}}, 0.005f)});
        ImVec4 box = painted.bounds();
        EXPECT_NEAR(box.x, 97.5f, 0.01f);
        EXPECT_NEAR(box.y, 197.5f, 0.01f);
        EXPECT_NEAR(box.z, 502.5f, 0.01f);
        EXPECT_NEAR(box.w, 602.5f, 0.01f);
    }
}

TEST_F(PaintTest, ARedactionIsOpaqueBlackWhateverItsColour) {
    Painted painted =
        paint({10, 20}, {210, 320},
              {make(AnnotationKind::Redaction, {{0.1f, 0.1f}, {0.5f, 0.2f}}, 0, {250, 204, 21})});
    EXPECT_TRUE(painted.all_colored(IM_COL32(0, 0, 0, 255)));
    ImVec4 box = painted.bounds();
    EXPECT_FLOAT_EQ(box.x, 30);
    EXPECT_FLOAT_EQ(box.y, 50);
    EXPECT_FLOAT_EQ(box.z, 110);
    EXPECT_FLOAT_EQ(box.w, 80);
}

TEST_F(PaintTest, TextIsOneLineAtItsSizeOfThePageDrawnFromALargerBakedFont) {
    Annotation text = make(AnnotationKind::Text, {{0.7f, 0.22f}}, 0.048f);
    text.text = "Wichtig!";
    for (float page_width : {184.0f, 450.0f, 1000.0f}) {
        SCOPED_TRACE(page_width);
        // The first frame asks for the size; from the next one on the text is drawn from it.
        paint({0, 0}, {page_width, page_width * 1.4f}, {text});
        EXPECT_TRUE(current_visuals().fonts_outdated());
        Painted painted = paint({0, 0}, {page_width, page_width * 1.4f}, {text});
        EXPECT_FALSE(current_visuals().fonts_outdated());
        const float size = 0.048f * page_width;
        // Eight glyphs of four vertices each, starting at the anchor, within one line.
        EXPECT_EQ(painted.vertices.size(), 8u * 4u);
        ImVec4 box = painted.bounds();
        EXPECT_GE(box.x, 0.7f * page_width - 1);  // the painter puts text on whole points
        EXPECT_LT(box.x, 0.7f * page_width + size * 0.2f);
        EXPECT_GE(box.y, 0.22f * page_width * 1.4f - 1);
        EXPECT_LE(box.w, 0.22f * page_width * 1.4f + size * 1.25f);
        EXPECT_TRUE(painted.all_colored(IM_COL32(220, 38, 38, 255)));

        ImFont* font = text_font_for(size);
        EXPECT_GE(font->FontSize, size);
        EXPECT_LT(font->FontSize, size * 1.5f);  // the nearest larger one of the ladder
    }
    text.text.clear();
    EXPECT_TRUE(paint({0, 0}, {500, 700}, {text}).vertices.empty());
}

TEST_F(PaintTest, DegenerateInputDrawsNothingOrStaysFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Annotation> corrupt = {
        make(AnnotationKind::Pen, {{0.1f, 0.1f}, {nan, 0.2f}}, 0.005f),
        make(AnnotationKind::Rectangle, {{0.1f, 0.1f}, {0.2f, 0.2f}}, inf),
        make(AnnotationKind::Arrow, {{0.1f, inf}, {0.2f, 0.2f}}, 0.005f),
        make(AnnotationKind::Pen, {}, 0.005f),
        make(AnnotationKind::Arrow, {{0.1f, 0.1f}}, 0.005f),
    };
    EXPECT_TRUE(paint({0, 0}, {500, 700}, corrupt).vertices.empty());

    // A page of no width or no height: the aspect never divides by zero.
    std::vector<Annotation> all_kinds = {
        make(AnnotationKind::Pen, {{0.1f, 0.1f}, {0.3f, 0.4f}}, 0.005f),
        make(AnnotationKind::Arrow, {{0.1f, 0.1f}, {0.3f, 0.4f}}, 0.005f),
        make(AnnotationKind::Rectangle, {{0.1f, 0.1f}}, 0.005f),
        make(AnnotationKind::Ellipse, {}, 0.005f),
        make(AnnotationKind::Redaction, {{0.1f, 0.1f}, {0.3f, 0.4f}}, 0),
    };
    for (ImVec2 max : {ImVec2(100, 300), ImVec2(300, 100), ImVec2(100, 100)}) {
        Painted painted = paint({100, 100}, max, all_kinds);
        EXPECT_TRUE(painted.all_finite());
    }
}

}  // namespace
