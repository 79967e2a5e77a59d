// The canvas in the page view: drawing with each tool, the view tool's selection and moves, the
// pointer's cursor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/annotation_geometry.h"
#include "main/theme_palette.h"
#include "support/draw_lists.h"
#include "support/page_view_harness.h"
#include "toolkit/pointer.h"
#include "toolkit/scale.h"
#include "toolkit/visuals.h"

using namespace vyk;

namespace {

TEST_F(PageViewTest, EachDrawingToolMakesItsKindByADrag) {
    struct Case {
        AnnotationTool tool;
        ImVec2 step;
        bool kept;
        AnnotationKind kind;
        float width;
    };
    const Case cases[] = {
        {AnnotationTool::Pen, {40, 30}, true, AnnotationKind::Pen, STROKE_WIDTHS[1]},
        {AnnotationTool::Highlighter,
         {40, 0},
         true,
         AnnotationKind::Highlighter,
         HIGHLIGHTER_WIDTHS[1]},
        {AnnotationTool::Arrow, {40, 30}, true, AnnotationKind::Arrow, STROKE_WIDTHS[1]},
        {AnnotationTool::Ellipse, {40, 30}, true, AnnotationKind::Ellipse, STROKE_WIDTHS[1]},
        {AnnotationTool::Redact, {40, 30}, true, AnnotationKind::Redaction, 0},
        // A shape of 3 points or less both ways is a slip; more one way is a drawing (the GUI
        // library puts the pointer on whole pixels, so at this scale the next step is 4).
        {AnnotationTool::Rectangle, {3, 3}, false, AnnotationKind::Rectangle, 0},
        {AnnotationTool::Rectangle, {4, 0}, true, AnnotationKind::Rectangle, STROKE_WIDTHS[1]},
        {AnnotationTool::Rectangle, {0, -4}, true, AnnotationKind::Rectangle, STROKE_WIDTHS[1]},
        // Even a short freehand stroke counts.
        {AnnotationTool::Pen, {3, 0}, true, AnnotationKind::Pen, STROKE_WIDTHS[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tool));
        app = document(c.tool);
        app.color_index = 1;
        show();
        drag(at({0.5f, 0.5f}), {c.step});
        EXPECT_FALSE(app.draft);
        const std::vector<Annotation>& annotations = app.pages[0].annotations;
        ASSERT_EQ(annotations.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(app.modified, c.kept);
        if (!c.kept) continue;
        const Annotation& made = annotations[0];
        EXPECT_EQ(made.kind, c.kind);
        EXPECT_FLOAT_EQ(made.width, c.width);
        EXPECT_EQ(made.color, ANNOTATION_COLORS[1]);
        // From where the button went down to where the pointer went.
        EXPECT_FLOAT_EQ(made.points.front().x, 0.5f);
        EXPECT_FLOAT_EQ(made.points.back().x, 0.5f + c.step.x / PAGE_W);
        EXPECT_FLOAT_EQ(made.points.back().y, 0.5f + c.step.y / PAGE_H);
    }
}

TEST_F(PageViewTest, ASlipIsJudgedAlikeInEveryDirectionAtEveryZoom) {
    // 3 points or less both ways is a slip, 3.5 one way a drawing. The pointer stands on whole
    // pixels, so half points need a content scale of 2.
    struct Case {
        float scale;
        ImVec2 extent_pt;
        bool kept;
    };
    const Case cases[] = {
        {1, {3, 3}, false},
        {2, {3, 3}, false},
        {2, {3.5f, 3}, true},
        {2, {3, 3.5f}, true},
    };
    const AnnotationTool tools[] = {AnnotationTool::Arrow, AnnotationTool::Rectangle,
                                    AnnotationTool::Ellipse, AnnotationTool::Redact};
    const ImVec2 directions[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const Case& c : cases) {
        current_visuals().set_content_scale(c.scale);
        for (float zoom : {1.0f, 1.37f}) {
            for (AnnotationTool tool : tools) {
                for (ImVec2 direction : directions) {
                    app = document(tool);
                    app.zoom = Zoom::manual(zoom);
                    show();
                    show();
                    const ImVec2 from = at({0.3f, 0.3f});
                    const ImVec2 press(std::floor(from.x), std::floor(from.y));
                    drag(press, {ImVec2(direction.x * pt(c.extent_pt.x),
                                        direction.y * pt(c.extent_pt.y))});
                    EXPECT_EQ(app.pages[0].annotations.size(), c.kept ? 1u : 0u)
                        << "scale " << c.scale << ", zoom " << zoom << ", tool " << int(tool)
                        << ", extent " << direction.x * c.extent_pt.x << " × "
                        << direction.y * c.extent_pt.y;
                }
            }
        }
    }
}

TEST_F(PageViewTest, APenKeepsAPointOnlyMoreThanTwoPointsFromTheLast) {
    show();
    // 3 points on (kept), 4 and 5 (1 and 2 from it: dropped), 6 (3 from it: kept).
    drag(at({0.5f, 0.5f}), {{3, 0}, {1, 0}, {1, 0}, {1, 0}});
    ASSERT_EQ(app.pages[0].annotations.size(), 1u);
    const std::vector<Point>& points = app.pages[0].annotations[0].points;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ((points[1].x - points[0].x) * PAGE_W, 3.0f);
    EXPECT_FLOAT_EQ((points[2].x - points[0].x) * PAGE_W, 6.0f);
}

// The window's events reach the frames in order: a press or release is never merged with a move
// that came after it in the same frame (a move to the tool bar right after a stroke would
// otherwise become the stroke's last point, at the page's corner).
TEST_F(PageViewTest, AStrokeBeginsAndEndsWhereTheButtonWentEvenWithAMoveInTheSameFrame) {
    show();
    const ImVec2 from = at({0.25f, 0.2f});
    const ImVec2 to(from.x + 40, from.y + 30);
    const ImVec2 far_away(3, 3);  // beside the page, up and left
    harness.move_pointer(from);
    show();
    harness.press_pointer();
    harness.move_pointer(ImVec2(from.x + 20, from.y + 15));
    show();
    harness.move_pointer(to);
    show();
    harness.release_pointer();
    harness.move_pointer(far_away);
    for (int i = 0; i < 3; ++i)
        show();
    ASSERT_EQ(app.pages[0].annotations.size(), 1u);
    const std::vector<Point>& points = app.pages[0].annotations[0].points;
    for (const Point& p : points) {
        EXPECT_GE(p.x, 0.25f);
        EXPECT_GE(p.y, 0.2f);
    }
    EXPECT_FLOAT_EQ(points.front().x, 0.25f);
    EXPECT_FLOAT_EQ(points.front().y, 0.2f);
    EXPECT_FLOAT_EQ(points.back().x, 0.25f + 40 / PAGE_W);
    EXPECT_FLOAT_EQ(points.back().y, 0.2f + 30 / PAGE_H);
}

TEST_F(PageViewTest, AClickWithoutADragDrawsNothingAndNothingReactsWhileScanning) {
    show();
    harness.click(at({0.5f, 0.5f}), build());
    EXPECT_TRUE(app.pages[0].annotations.empty());

    app.scanning = true;
    drag(at({0.3f, 0.3f}), {{40, 40}});
    EXPECT_TRUE(app.pages[0].annotations.empty());
    EXPECT_FALSE(app.draft);
    EXPECT_EQ(pointer_cursor(), PointerCursor::Default);
    app.tool = AnnotationTool::Text;
    harness.click(at({0.5f, 0.5f}), build());
    EXPECT_FALSE(app.pending_text);
}

TEST_F(PageViewTest, TheCursorFollowsTheToolAndWhatIsUnderThePointer) {
    app.pages[0].annotations = {
        {AnnotationKind::Rectangle, {{0.4f, 0.4f}, {0.6f, 0.6f}}, {}, 0.005f, {220, 38, 38}}};
    struct Case {
        AnnotationTool tool;
        Point over;
        PointerCursor cursor;
    };
    const Case cases[] = {
        {AnnotationTool::Pen, {0.4f, 0.5f}, PointerCursor::Crosshair},
        {AnnotationTool::Text, {0.4f, 0.5f}, PointerCursor::Text},
        {AnnotationTool::View, {0.4f, 0.5f}, PointerCursor::Grab},
        {AnnotationTool::View, {0.1f, 0.1f}, PointerCursor::Crosshair},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tool));
        app.tool = c.tool;
        harness.move_pointer(at(c.over));
        show();
        EXPECT_EQ(pointer_cursor(), c.cursor);
    }
    harness.move_pointer(ImVec2(5, 5));  // beside the page
    show();
    EXPECT_EQ(pointer_cursor(), PointerCursor::Default);

    // Moving an annotation shows the closed hand.
    app.tool = AnnotationTool::View;
    harness.move_pointer(at({0.4f, 0.5f}));
    show();
    harness.press_pointer();
    show();
    harness.move_pointer(at({0.45f, 0.5f}));
    show();
    EXPECT_EQ(pointer_cursor(), PointerCursor::Grabbing);
    harness.release_pointer();
    show();
}

// ---- selecting and moving ----------------------------------------------------------------

TEST_F(PageViewTest, TheViewToolMovesTheSelectionButNotPastAPageEdge) {
    struct Case {
        const char* name;
        Annotation annotation;
        Point grab;
        float step;          // in points, horizontally
        float expected_min;  // of the box afterwards
        float expected_max;
    };
    // Half a stroke of 0.01 page widths grows the box by 0.005 each way.
    const Case cases[] = {
        {"into the right edge",
         {AnnotationKind::Rectangle, {{0.7f, 0.4f}, {0.9f, 0.5f}}, {}, 0.01f, {}},
         {0.7f, 0.45f},
         300,
         0.79f,
         1.0f},
        {"free to the left",
         {AnnotationKind::Rectangle, {{0.4f, 0.4f}, {0.6f, 0.5f}}, {}, 0.01f, {}},
         {0.4f, 0.45f},
         -52,
         0.395f - 52 / PAGE_W,
         0.605f - 52 / PAGE_W},
        {"already over the left edge, not further",
         {AnnotationKind::Pen, {{0.001f, 0.4f}, {0.2f, 0.4f}}, {}, 0.01f, {}},
         {0.1f, 0.4f},
         -100,
         -0.004f,
         0.205f},
        {"already over the left edge, back to the right",
         {AnnotationKind::Pen, {{0.001f, 0.4f}, {0.2f, 0.4f}}, {}, 0.01f, {}},
         {0.1f, 0.4f},
         52,
         -0.004f + 52 / PAGE_W,
         0.205f + 52 / PAGE_W},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app = document(AnnotationTool::View);
        app.pages[0].annotations = {c.annotation};
        show();
        // In two steps: the first starts the drag, the second moves on from there.
        drag(at(c.grab), {{c.step / 2, 0}, {c.step / 2, 0}});
        ASSERT_EQ(app.selected_annotation, (AnnotationRef{0, 0}));
        const AnnotationBounds box =
            annotation_bounds(app.pages[0].annotations[0], PAGE_H / PAGE_W);
        EXPECT_NEAR(box.min_x, c.expected_min, 2e-4f);
        EXPECT_NEAR(box.max_x, c.expected_max, 2e-4f);
        EXPECT_TRUE(app.modified);
    }
}

TEST_F(PageViewTest, SelectingByClickAndDragOnEmptySpace) {
    app.tool = AnnotationTool::View;
    const Annotation box{AnnotationKind::Redaction, {{0.4f, 0.4f}, {0.6f, 0.6f}}, {}, 0, {}};
    app.pages[0].annotations = {box};
    show();
    harness.click(at({0.5f, 0.5f}), build());
    EXPECT_EQ(app.selected_annotation, (AnnotationRef{0, 0}));

    // A drag from empty space clears the selection and moves nothing.
    drag(at({0.1f, 0.1f}), {{30, 30}});
    EXPECT_FALSE(app.selected_annotation);
    EXPECT_EQ(app.pages[0].annotations[0], box);
    EXPECT_FALSE(app.modified);

    harness.click(at({0.5f, 0.5f}), build());
    harness.click(at({0.1f, 0.1f}), build());
    EXPECT_FALSE(app.selected_annotation);
}

TEST_F(PageViewTest, TheSelectionFrameIsDrawnOnlyForTheShownPage) {
    app = app_with_pages(2);
    app.annotate = true;
    app.tool = AnnotationTool::View;
    const ImRect everywhere(0, 0, 900, 1000);
    const Rgba8 accent = LIGHT_COLORS.accent;

    app.selected_annotation = AnnotationRef{1, 0};
    show();
    EXPECT_FALSE(contains(colors_inside(everywhere), accent));
    // It is not moved either by a drag on the shown page.
    drag(at({0.8f, 0.8f}), {{30, 30}});
    EXPECT_EQ(app.pages[1].annotations[0].points[0], (Point{0.1f, 0.1f}));

    app.selected_annotation = AnnotationRef{0, 5};  // no such annotation
    show();
    EXPECT_FALSE(contains(colors_inside(everywhere), accent));
    app.selected_annotation = AnnotationRef{0, 0};
    show();
    EXPECT_TRUE(contains(colors_inside(everywhere), accent));
}

TEST_F(PageViewTest, ACorruptAnnotationIsNeitherPaintedNorFramedNorMoved) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    app.tool = AnnotationTool::View;
    // Its box ignores the number that is not one, and its first segment can be hit.
    const Annotation corrupt{
        AnnotationKind::Pen, {{0.3f, 0.5f}, {0.7f, 0.5f}, {nan, 0.5f}}, {}, 0.005f, {0, 0, 0}};
    app.pages[0].annotations = {corrupt};
    app.selected_annotation = AnnotationRef{0, 0};
    show();
    EXPECT_FALSE(contains(colors_inside(ImRect(0, 0, 900, 1000)), LIGHT_COLORS.accent));
    EXPECT_FALSE(contains(colors_inside(ImRect(0, 0, 900, 1000)), Rgba8{0, 0, 0, 255}));
    drag(at({0.5f, 0.5f}), {{20, 20}, {20, 20}});
    EXPECT_EQ(app.pages[0].annotations[0].points[0], corrupt.points[0]);
    EXPECT_FALSE(app.modified);
}

// ---- the text entry ----------------------------------------------------------------------

}  // namespace
