#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/annotation_geometry.h"
#include "i18n/ui_language.h"
#include "main/app_create.h"
#include "main/dark_mode.h"
#include "main/theme_palette.h"
#include "main/zoom.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "support/test_app.h"
#include "toolkit/pointer.h"
#include "toolkit/scale.h"
#include "ui/page_view.h"
#include "ui/panels.h"

using namespace vyk;

namespace {

// An image of `width` × `height` pixels of one grey.
PageImage gray(std::uint32_t width, std::uint32_t height) {
    PageImage image{PixelFormat::Gray8, width, height, {}};
    image.samples.assign(image.byte_count(), 200);
    return image;
}

// A document of one page of 512 × 700 points shown at 100 %, with annotate mode on and the
// given tool. In the display of the tests its left edge lies on a whole point, so page points
// of whole screen positions are exact.
constexpr float PAGE_W = 512, PAGE_H = 700;
App document(AnnotationTool tool) {
    App app = app_with_pages(1);
    app.pages[0] = test_page(gray(512, 700), 72);
    app.zoom = Zoom::manual(1);
    app.annotate = true;
    app.tool = tool;
    return app;
}

// The page view filling the whole display, as the central panel does in the window.
class PageViewTest : public testing::Test {
  protected:
    PageViewTest() : harness(ImVec2(900, 1000)) {}
    ~PageViewTest() override { UI_LANGUAGE.store(0); }

    void show() { harness.frame(build()); }
    HeadlessUi::Build build() {
        return [this] {
            begin_central_panel("##central_panel", IM_COL32(226, 228, 231, 255));
            page_view_panel(app, harness.ui());
            end_panel();
        };
    }

    // Where a page point is on screen, by the rectangle the canvas published.
    ImVec2 at(Point p) const {
        const auto [x0, y0, x1, y1] = app.page_rect;
        return ImVec2(x0 + p.x * (x1 - x0), y0 + p.y * (y1 - y0));
    }

    // A press at `from`, then the pointer moved by each step in a frame of its own, then the
    // release.
    void drag(ImVec2 from, std::initializer_list<ImVec2> steps) {
        harness.move_pointer(from);
        show();
        harness.press_pointer();
        show();
        ImVec2 pointer = from;
        for (ImVec2 step : steps) {
            pointer = ImVec2(pointer.x + step.x, pointer.y + step.y);
            harness.move_pointer(pointer);
            show();
        }
        harness.release_pointer();
        show();
    }

    App app = document(AnnotationTool::Pen);
    HeadlessUi harness;
};

// How often `text` was drawn in the last frame. The glyph runs of a draw command come as one
// string, and spaces draw nothing.
int times_drawn(std::string text) {
    std::erase(text, ' ');
    int count = 0;
    for (const std::string& run : drawn_texts()) {
        for (std::size_t at = run.find(text); at != std::string::npos; at = run.find(text, at + 1))
            ++count;
    }
    return count;
}

// ---- zoom --------------------------------------------------------------------------------

TEST(Zoom, StepsAlongTheLadderWithinThePagesRange) {
    struct Case {
        const char* name;
        Zoom zoom;
        float fit;
        PageSize page;
        bool in;
        float expected;
    };
    const PageSize a4{595.4f, 842.0f};
    const Case cases[] = {
        {"fit 0.62 in", Zoom::fit(), 0.62f, a4, true, 0.75f},
        {"30 in stays", Zoom::manual(30), 1, a4, true, 30},
        {"a hair below 1 in skips 1", Zoom::fit(), 0.9999f, a4, true, 1.5f},
        {"a hair above 1 out skips 1", Zoom::fit(), 1.003f, a4, false, 0.75f},
        {"fit 94 out", Zoom::fit(), 94, a4, false, 30},
        {"0.05 out stays at the A4 limit", Zoom::manual(0.05f), 1, a4, false, 0.05f},
        {"a 10-point page never below 1", Zoom::manual(1.5f), 1, {10, 10}, false, 1.0f},
        {"0.125 in", Zoom::manual(0.125f), 1, a4, true, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        app.zoom = c.zoom;
        app.fit_zoom = c.fit;
        app.page_size_pt = c.page;
        c.in ? zoom_in(app) : zoom_out(app);
        EXPECT_FALSE(app.zoom.is_fit());
        EXPECT_FLOAT_EQ(app.zoom.factor, c.expected);
    }
}

TEST(Zoom, LimitsFitAndPageSize) {
    EXPECT_FLOAT_EQ(zoom_lower_limit({595.4f, 842.0f}), 0.05f);
    EXPECT_FLOAT_EQ(zoom_lower_limit({10, 10}), 1.0f);
    EXPECT_FLOAT_EQ(zoom_lower_limit({160, 320}), 0.05f);
    EXPECT_FLOAT_EQ(zoom_lower_limit({40, 80}), 0.2f);
    // A panel smaller than the margins, or a page of no size, fits at the minimum.
    EXPECT_FLOAT_EQ(fit_factor(51, 800, {595, 842}), 0.01f);
    EXPECT_FLOAT_EQ(fit_factor(800, 40, {595, 842}), 0.01f);
    EXPECT_FLOAT_EQ(fit_factor(800, 800, {0, 0}), 0.01f);
    EXPECT_FLOAT_EQ(fit_factor(647, 894, {595, 842}), 1.0f);
    EXPECT_FLOAT_EQ(shown_factor(Zoom::manual(100), 1, {595, 842}), 30.0f);
    EXPECT_FLOAT_EQ(shown_factor(Zoom::manual(0.001f), 1, {595, 842}), 0.05f);

    // 200 dpi A4; a resolution below 1 or not a number counts as 1 dpi.
    const PageSize a4 = page_size_points(test_page(gray(1654, 2339), 200));
    EXPECT_NEAR(a4[0], 595.44f, 0.01f);
    EXPECT_NEAR(a4[1], 842.04f, 0.01f);
    for (float dpi : {0.5f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(page_size_points(test_page(gray(100, 50), dpi)), (PageSize{7200, 3600})) << dpi;
    }
}

// ---- the page texture --------------------------------------------------------------------

TEST_F(PageViewTest, ThePageTextureIsAtMost4096PixelsAndMadeOncePerImage) {
    struct Case {
        std::uint32_t width, height, texture_width, texture_height;
    };
    const Case cases[] = {
        {5000, 7000, 2925, 4096},
        {4096, 100, 4096, 100},
        {100000, 1, 4096, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        app.pages[0] = test_page(gray(c.width, c.height), 300);
        const std::size_t before = harness.backend().textures_made.size();
        show();
        show();
        ASSERT_EQ(harness.backend().textures_made.size(), before + 1);
        auto texture = harness.backend().textures_made.back().lock();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->name(), "page");
        EXPECT_EQ(texture->width(), c.texture_width);
        EXPECT_EQ(texture->height(), c.texture_height);
        EXPECT_EQ(texture->image().format, PixelFormat::Rgb8);
    }
    // A new image (a rotation drops the texture) gets a texture of its own.
    app.pages[0].view_texture.reset();
    show();
    EXPECT_EQ(harness.backend().textures_made.size(), std::size(cases) + 1);
}

TEST_F(PageViewTest, ShowsTheLastPageWhenTheCurrentOneIsBeyondItAndAddsNoTextThere) {
    app = app_with_pages(3, 7);
    app.annotate = true;
    app.tool = AnnotationTool::Text;
    show();
    ASSERT_TRUE(app.pages[2].view_texture);
    EXPECT_FALSE(app.pages[0].view_texture);
    harness.click(at({0.5f, 0.5f}), build());
    ASSERT_TRUE(app.pending_text);
    harness.type_text("Hallo");
    show();
    harness.press_key(GLFW_KEY_ENTER, {}, build());
    EXPECT_FALSE(app.pending_text);
    for (const Page& page : app.pages)
        EXPECT_EQ(page.annotations.size(), 1u);
    EXPECT_FALSE(app.modified);
}

// ---- drawing -----------------------------------------------------------------------------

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
        content_scale() = c.scale;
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
    content_scale() = 1;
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

TEST_F(PageViewTest, TheTextEntryCommitsATrimmedTextAtItsAnchor) {
    struct Case {
        const char* name;
        const char* typed;
        int key;
        const char* added;  // null: nothing
    };
    const Case cases[] = {
        {"Enter", "  Wichtig! ", GLFW_KEY_ENTER, "Wichtig!"},
        {"Escape", "Wichtig!", GLFW_KEY_ESCAPE, nullptr},
        {"blanks only", "   ", GLFW_KEY_ENTER, nullptr},
        {"nothing", "", GLFW_KEY_ENTER, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app = document(AnnotationTool::Text);
        app.thickness_index = 2;
        app.color_index = 3;
        show();
        // At the very right edge of the page.
        harness.click(at({1.0f, 0.3f}), build());
        ASSERT_TRUE(app.pending_text);
        EXPECT_FLOAT_EQ(app.pending_text->anchor.x, 1.0f);
        show();  // the field takes the keyboard focus
        harness.type_text(c.typed);
        show();
        harness.press_key(c.key, {}, build());
        EXPECT_FALSE(app.pending_text);
        if (!c.added) {
            EXPECT_TRUE(app.pages[0].annotations.empty());
            continue;
        }
        ASSERT_EQ(app.pages[0].annotations.size(), 1u);
        const Annotation& text = app.pages[0].annotations[0];
        EXPECT_EQ(text.kind, AnnotationKind::Text);
        EXPECT_EQ(text.text, c.added);
        EXPECT_FLOAT_EQ(text.width, TEXT_SIZES[2]);
        EXPECT_EQ(text.color, ANNOTATION_COLORS[3]);
        ASSERT_EQ(text.points.size(), 1u);
        EXPECT_NEAR(text.points[0].x, 1.0f, 1e-6f);
        EXPECT_NEAR(text.points[0].y, 0.3f, 2e-3f);
        EXPECT_TRUE(app.modified);
    }
}

TEST_F(PageViewTest, AClickElsewhereCommitsTheOpenTextAndOpensANewEntry) {
    app.tool = AnnotationTool::Text;
    show();
    harness.click(at({0.2f, 0.2f}), build());
    show();
    harness.type_text("eins");
    show();
    harness.click(at({0.6f, 0.6f}), build());
    ASSERT_EQ(app.pages[0].annotations.size(), 1u);
    EXPECT_EQ(app.pages[0].annotations[0].text, "eins");
    ASSERT_TRUE(app.pending_text);
    EXPECT_NEAR(app.pending_text->anchor.x, 0.6f, 2e-3f);
    EXPECT_TRUE(app.pending_text->text.empty());
}

// ---- the busy overlay and the empty view -------------------------------------------------

TEST_F(PageViewTest, TheBusyOverlayNamesTheJobAndOnlyAScanCanBeCancelled) {
    struct Case {
        bool scanning, saving, ocr;
        std::uint64_t straightening;
        const char* german;
        const char* english;
        bool cancel_button;
    };
    const Case cases[] = {
        {true, false, false, 2, "Seite wird gescannt …", "Scanning page …", true},
        {false, true, false, 2, "PDF wird erstellt …", "Creating PDF …", false},
        {false, true, true, 0, "PDF wird erstellt – Texterkennung läuft …",
         "Creating PDF – text recognition running …", false},
        {false, false, true, 1, "Seite wird begradigt …", "Straightening page …", false},
    };
    for (bool with_pages : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.german);
            app = with_pages ? document(AnnotationTool::View) : App{};
            app.cancel_flag = make_cancel_flag();
            app.scanning = c.scanning;
            app.saving = c.saving;
            app.ocr = c.ocr;
            app.straighten_pending = c.straightening;
            for (std::uint8_t language : {0, 1}) {
                UI_LANGUAGE.store(language);
                harness.frames(2, build());
                EXPECT_EQ(times_drawn(language ? c.english : c.german), 1);
                EXPECT_EQ(times_drawn(language ? "Cancel" : "Abbrechen"), c.cancel_button ? 1 : 0);
            }
        }
    }
    UI_LANGUAGE.store(0);
    app = document(AnnotationTool::View);
    app.scanning = true;
    app.cancel_flag = make_cancel_flag();
    harness.frames(2, build());
    EXPECT_EQ(times_drawn("Abbrechen"), 1);
}

TEST_F(PageViewTest, AbbrechenSetsTheCancelFlagAndNothingElse) {
    app.scanning = true;
    app.cancel_flag = make_cancel_flag();
    app.status = {StatusKind::Info, "Seite wird gescannt …"};
    show();
    // The button's place: below the spinner and the text, in the middle of the overlay, which
    // stands at the middle of the panel less (130, 50).
    const ImVec2 button(450 - 130 + 18 + 110, 500 - 50 + 18 + 28 + 8 + 17 + 6 + 14);
    for (int click = 0; click < 2; ++click)
        harness.click(button, build());
    EXPECT_TRUE(app.cancel_flag->load());
    EXPECT_TRUE(app.scanning);
    EXPECT_EQ(app.status.text, "Seite wird gescannt …");
}

TEST_F(PageViewTest, WithoutPagesTheIllustrationAndItsThreeTexts) {
    app = App{};
    for (std::uint8_t language : {0, 1, 2}) {
        UI_LANGUAGE.store(language);
        harness.frames(2, build());
        const char* heading[] = {"Noch keine Seiten", "No pages yet", "Aucune page pour l’instant"};
        const char* help[] = {"gesichert wird alles als ein PDF.", "saved as one PDF.",
                              "enregistré dans un seul PDF."};
        EXPECT_EQ(times_drawn(heading[language]), 1) << int(language);
        EXPECT_EQ(times_drawn(help[language]), 1) << int(language);
    }
    // Shapes of the illustration around the middle of the panel (450, 500), by the colours of
    // the vertices along their outlines.
    const float left = 450 - 52, top = 500 - 137, py = 500 - 70;
    auto around = [](float x0, float y0, float x1, float y1) {
        return colors_inside(ImRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1));
    };
    EXPECT_TRUE(contains(around(left, top, left + 104, top + 134), Rgba8{255, 255, 255, 255}));
    EXPECT_TRUE(contains(around(left + 15, top + 12, left + 45, top + 19), LIGHT_COLORS.accent));
    EXPECT_TRUE(contains(around(450 - 66, py + 13, 450 + 66, py + 23), Rgba8{8, 75, 165, 191}));
    EXPECT_TRUE(contains(around(450 - 74, py + 5, 450 + 74, py + 31), Rgba8{2, 15, 33, 38}));
}

}  // namespace

namespace {

// In a short panel the empty view moves down, then its illustration shrinks and at last is left
// out; the texts keep their size, and nothing is cut off at the panel's edges.
TEST(EmptyViewInAShortPanel, StaysWholeWithTextsAtTheirSize) {
    struct Case {
        float height;
        bool illustration;
    };
    const ImRect anywhere(-2000, -2000, 4000, 4000);
    const Rgba8 white{255, 255, 255, 255};
    std::optional<float> heading_height;
    for (const Case& c : {Case{1000, true}, {260, true}, {200, true}, {130, false}}) {
        HeadlessUi harness(ImVec2(900, c.height));
        App app;
        harness.frames(2, [&] {
            begin_central_panel("##central_panel", IM_COL32(226, 228, 231, 255));
            page_view_panel(app, harness.ui());
            end_panel();
        });
        const ImRect panel(0, 0, 900, c.height);
        const std::optional<ImRect> heading = text_rect("Noch keine Seiten");
        const std::optional<ImRect> help = text_rect("gesichert wird alles als ein PDF.");
        ASSERT_TRUE(heading && help) << c.height;
        EXPECT_TRUE(panel.Contains(*heading) && panel.Contains(*help)) << c.height;
        if (!heading_height) heading_height = heading->GetHeight();
        EXPECT_NEAR(heading->GetHeight(), *heading_height, 0.01f) << c.height;
        const std::optional<ImRect> page = shape_bounds(white, anywhere);
        EXPECT_EQ(page.has_value(), c.illustration) << c.height;
        if (page) {
            EXPECT_TRUE(panel.Contains(*page)) << c.height;
            EXPECT_LT(page->Max.y, heading->Min.y) << c.height;
        }
    }
}

}  // namespace
