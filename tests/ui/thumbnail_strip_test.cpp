/*
 * Drives the thumbnail strip in a headless window with pointer, wheel and keys, and checks both
 * the application record and what was drawn. Each test builds a document, sets marks, current page
 * and anchor directly, and then computes from the style where a cell lies to aim the pointer
 * there. Those cell places hold for an unscrolled strip; the wheel tests subtract the scroll
 * offset themselves. Input takes effect in the frame after it is given, so every press, move and
 * release is followed by a frame before anything is read. Page identity comes from
 * test_page_number(), which tells the pages apart after a reordering.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "i18n/ui_language.h"
#include "main/app_create.h"
#include "main/page_list.h"
#include "main/theme_palette.h"
#include "straighten/thumbnail.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "support/test_app.h"
#include "toolkit/scale.h"
#include "ui/kit/shortcuts.h"
#include "ui/kit/widgets.h"
#include "ui/panels.h"
#include "ui/thumbnail_strip.h"

using namespace vyk;

namespace {

// The left panel's content starts at its inner margin; cells follow each other at their height
// plus the style's item spacing.
constexpr float PANEL_MARGIN = 10;

// A snapshot of the marks, the current page and the anchor that Shift ranges start from. All are
// positions in `app.pages`, not page identities, so after a drop they name the new places. The
// default comparison needs `selected` in ascending order.
struct Selection {
    std::vector<std::size_t> selected;  // ascending
    std::size_t current = 0;
    std::size_t anchor = 0;
    bool operator==(const Selection&) const = default;
};

bool has(const std::vector<std::size_t>& list, std::size_t i) {
    return std::ranges::find(list, i) != list.end();
}

// Compares whole runs, so looking for page number "1" does not succeed on "11".
bool has_text(const std::vector<std::string>& texts, const std::string& text) {
    return std::ranges::find(texts, text) != texts.end();
}

// Whether the last frame drew anything in `color` inside `rect`. Thick lines are drawn from the
// font atlas's line texture, so every vertex counts here, not only the untextured ones.
bool drawn_in(const ImRect& rect, Rgba8 color) {
    // The colour must match exactly, alpha included. A vertex has to lie inside `rect`: a line
    // that only crosses it with both ends outside is not found, which is why callers pass
    // rectangles over the panel's whole width.
    const ImU32 wanted = IM_COL32(color.r, color.g, color.b, color.a);
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer)
            if (vertex.col == wanted && rect.Contains(vertex.pos)) return true;
    }
    return false;
}

// Text for failure messages, where a bare Selection could not be read.
std::string describe(const Selection& s) {
    std::string text = "selected {";
    for (std::size_t i : s.selected)
        text += std::to_string(i) + " ";
    return text + "} current " + std::to_string(s.current) + " anchor " + std::to_string(s.anchor);
}

// The window as the frame driver lays it out, without a top and bottom panel: the strip on the
// left, the page view's panel beside it. Tall enough for six cells without scrolling.
class StripTest : public testing::Test {
  protected:
    // Light and dark styles are both installed, so a test can change the theme through `dark_now`
    // alone.
    StripTest() : harness(ImVec2(1120, 1300)) {
        harness.backend().set_styles(light_style(), dark_style());
    }
    ~StripTest() override { UI_LANGUAGE.store(0); }

    // The shared test document, with the thumbnails the program would have made.
    void make_pages(std::size_t count) {
        // The record is replaced as a whole, so marks, drag state and the modified flag of an
        // earlier case do not reach the next one.
        app = app_with_pages(count);
        for (Page& page : app.pages)
            page.thumbnail = make_thumbnail(harness.ui(), *page.image);
    }

    // Writes the state straight into the record, without the rules a click would apply; this
    // allows states such as a current page that is not marked.
    void select(const Selection& s) {
        for (std::size_t i = 0; i < app.pages.size(); ++i)
            app.pages[i].selected = has(s.selected, i);
        app.current_page = s.current;
        app.selection_anchor = s.anchor;
    }

    // Goes through the pages by position, which gives the ascending list that the comparison
    // needs.
    Selection selection() const {
        Selection s{{}, app.current_page, app.selection_anchor};
        for (std::size_t i = 0; i < app.pages.size(); ++i)
            if (app.pages[i].selected) s.selected.push_back(i);
        return s;
    }

    // The old numbers (1-based) of the pages in their present order.
    std::vector<int> order() const {
        // test_page_number() counts from 0. After page 1 was dropped at the end of four pages the
        // result is {2, 3, 4, 1}.
        std::vector<int> numbers;
        for (const Page& page : app.pages)
            numbers.push_back(test_page_number(page) + 1);
        return numbers;
    }

    // The strip reads and changes `app` while it is built. The central panel is there so that a
    // pointer outside the strip is over another panel, not over empty space.
    void build() {
        begin_left_panel("##left_panel", 176, {PANEL_MARGIN, PANEL_MARGIN}, IM_COL32_BLACK);
        thumbnail_panel(app, harness.ui());
        end_panel();
        begin_central_panel("##central_panel", IM_COL32_BLACK);
        end_panel();
    }
    void frame() {
        harness.frame([&] { build(); });
    }

    float cell_top(std::size_t i) const {
        // Takes no account of scrolling: cell 2 begins at the margin plus twice the cell height
        // with its spacing, whatever the strip's offset is.
        return pt(PANEL_MARGIN) + float(i) * (pt(CELL_HEIGHT_PT) + ImGui::GetStyle().ItemSpacing.y);
    }
    ImRect cell(std::size_t i) const {
        const float left = pt(PANEL_MARGIN);
        return ImRect(left, cell_top(i), left + pt(CELL_WIDTH_PT),
                      cell_top(i) + pt(CELL_HEIGHT_PT));
    }
    float centre_y(std::size_t i) const { return cell(i).GetCenter().y; }

    void click(std::size_t page, KeyModifiers modifiers = {}) {
        frame();  // the GUI library finds the window under the pointer from the last frame
        harness.set_modifiers(modifiers);
        harness.click(cell(page).GetCenter(), [&] { build(); });
        // Cleared again, so that a later click without modifiers is a plain one.
        harness.set_modifiers({});
    }

    // Presses on a cell and moves past the drag threshold, then to `to`.
    void start_drag(std::size_t page, ImVec2 to) {
        // Leaves the button pressed: the caller has to release it. The press, the first 20 pixels
        // and the way to the target each get a frame of their own, so the strip sees a press on
        // the cell first and a drag from there afterwards.
        const ImVec2 from = cell(page).GetCenter();
        frame();
        harness.move_pointer(from);
        harness.press_pointer();
        frame();
        harness.move_pointer(ImVec2(from.x, from.y + 20));
        frame();
        harness.move_pointer(to);
        frame();
    }

    void drag(std::size_t page, ImVec2 to) {
        start_drag(page, to);
        // The drop is carried out in the frame after the release, so the order can be read only
        // after it.
        harness.release_pointer();
        frame();
    }

    // Declared before `app` and so destroyed after it: the pages, with thumbnails made through
    // this harness, go first.
    HeadlessUi harness;
    App app;
};

TEST_F(StripTest, AnEmptyDocumentShowsOnlyTheHintInTheMutedColour) {
    // The French hint is wider than the panel and wraps inside it.
    for (const auto& [language, hint] : {std::pair{0, "Seiten erscheinen hier"},
                                         {1, "Pages appear here"},
                                         {2, "Les pages apparaissent ici"}}) {
        UI_LANGUAGE.store(std::uint8_t(language));
        frame();
        frame();
        const std::optional<ImRect> drawn = text_rect(hint);
        ASSERT_TRUE(drawn) << hint << testing::PrintToString(drawn_texts());
        // The panel is 176 points wide and keeps a margin of 10, so the text has to end at 166
        // points at the latest.
        EXPECT_LE(drawn->Max.x, pt(176 - PANEL_MARGIN)) << hint;
    }
    UI_LANGUAGE.store(1);
    frame();
    EXPECT_EQ(image_count(), 0);
    // The area where the first cell would begin: a marked but empty cell would show its fill here.
    const ImRect hint(pt(PANEL_MARGIN), pt(PANEL_MARGIN + 6), pt(170), pt(PANEL_MARGIN + 30));
    EXPECT_FALSE(contains(colors_inside(hint), theme_colors().selection_fill));
}

// Page 0 is current while no page is marked. It must still get the selection fill and the accent
// colour, in both themes, and page 1 must get neither.
TEST_F(StripTest, ACurrentPageThatIsNotSelectedIsDrawnMarked) {
    make_pages(2);
    select({{}, 0, 0});
    for (bool dark : {false, true}) {
        harness.backend().dark_now = dark;
        frame();
        const ThemeColors& colors = dark ? DARK_COLORS : LIGHT_COLORS;
        const std::vector<Rgba8> first = colors_inside(cell(0)), second = colors_inside(cell(1));
        EXPECT_TRUE(contains(first, colors.selection_fill)) << dark;
        EXPECT_TRUE(contains(first, colors.accent)) << dark;
        EXPECT_FALSE(contains(second, colors.selection_fill)) << dark;
        EXPECT_FALSE(contains(second, colors.accent)) << dark;
        // One image for each page: the marking adds none.
        EXPECT_EQ(image_count(), 2);
    }
    const auto texts = drawn_texts();
    EXPECT_TRUE(has_text(texts, "1")) << testing::PrintToString(texts);
    EXPECT_TRUE(has_text(texts, "2")) << testing::PrintToString(texts);
}

TEST_F(StripTest, ClicksSelectByTheirModifiers) {
    struct Case {
        const char* name;
        Selection before;
        std::size_t clicked;
        KeyModifiers modifiers;
        Selection after;
    };
    // The first flag is Ctrl and the second Shift.
    const KeyModifiers ctrl{true, false, false}, shift{false, true, false},
        ctrl_shift{true, true, false};
    // Each row gives the marks, current page and anchor before the click, the clicked page, the
    // modifiers and the state after it. With 0, 2 and 4 marked, Ctrl on current page 2 unmarks it,
    // page 0 becomes current, and the anchor is still set to 2. With the anchor at 4, Shift on 1
    // marks 1 to 4 and drops the mark on 5, which lies outside the range. The current page stays
    // even when Ctrl hits the only marked one.
    const Case cases[] = {
        {"plain click", {{0, 2}, 2, 0}, 3, {}, {{3}, 3, 3}},
        {"Ctrl on the only marked page", {{}, 1, 0}, 1, ctrl, {{}, 1, 1}},
        {"Ctrl on the current page among others", {{0, 2, 4}, 2, 0}, 2, ctrl, {{0, 4}, 0, 2}},
        {"Ctrl on a marked page that is not current", {{0, 2}, 2, 0}, 0, ctrl, {{2}, 2, 0}},
        {"Ctrl on an unmarked page", {{0}, 0, 0}, 3, ctrl, {{0, 3}, 3, 3}},
        {"Ctrl+Shift counts as Ctrl", {{0}, 0, 0}, 3, ctrl_shift, {{0, 3}, 3, 3}},
        {"Shift from an anchor above", {{1}, 1, 1}, 3, shift, {{1, 2, 3}, 3, 1}},
        {"Shift from an anchor below", {{4, 5}, 4, 4}, 1, shift, {{1, 2, 3, 4}, 1, 4}},
    };
    make_pages(6);
    for (const Case& c : cases) {
        select(c.before);
        // Set anew for each case so that its clearing can be seen. The modified flag must stay
        // false, because choosing pages does not change the document.
        app.selected_annotation = AnnotationRef{0, 0};
        click(c.clicked, c.modifiers);
        EXPECT_EQ(selection(), c.after) << c.name << ": " << describe(selection());
        EXPECT_FALSE(app.selected_annotation) << c.name;
        EXPECT_FALSE(app.modified) << c.name;
    }
}

// The first click marks 2 to 4 and the second 0 to 2. Had the first moved the anchor to the
// clicked page, the second would mark 0 to 4.
TEST_F(StripTest, ASecondShiftClickMeasuresFromTheSameAnchor) {
    make_pages(6);
    select({{2}, 2, 2});
    click(4, {false, true, false});
    click(0, {false, true, false});
    EXPECT_EQ(selection(), (Selection{{0, 1, 2}, 0, 2})) << describe(selection());
}

// A drop point is a gap between cells, decided by cell centres. A block dropped anywhere from just
// below the centre above it to just above the centre below it stays in place and does not mark the
// document as modified.
TEST_F(StripTest, DropsMoveTheSelectedPagesAsOneBlock) {
    struct Case {
        const char* name;
        std::size_t pages;
        Selection before;
        std::size_t dragged;
        float drop_y_between_centres;  // 0.5: half way from the centre of cell k to k + 1
        std::size_t after_cell;        // k
        std::vector<int> order;
        bool modified;
        Selection after;
    };
    // In the first row pages 1 and 4 are marked and dropped between cells 2 and 3: they leave 2,
    // 3, 5 and come back together after 2, giving 2, 1, 4, 3, 5 with the marks at positions 1 and
    // 2. In all rows the anchor ends on the current page, also where nothing moved: there it goes
    // from 2 to 3. The last row drags an unmarked page, which becomes the only marked one.
    const Case cases[] = {
        {"pages 1 and 4 between cells 2 and 3",
         5,
         {{0, 3}, 0, 0},
         0,
         0.5f,
         1,
         {2, 1, 4, 3, 5},
         true,
         {{1, 2}, 1, 1}},
        {"the block 3-4 back in place, just below the centre of cell 2",
         6,
         {{2, 3}, 3, 2},
         2,
         0.02f,
         1,
         {1, 2, 3, 4, 5, 6},
         false,
         {{2, 3}, 3, 3}},
        {"the block 3-4 back in place, half way",
         6,
         {{2, 3}, 3, 2},
         3,
         0.5f,
         2,
         {1, 2, 3, 4, 5, 6},
         false,
         {{2, 3}, 3, 3}},
        {"the block 3-4 back in place, just above the centre of cell 5",
         6,
         {{2, 3}, 3, 2},
         2,
         0.98f,
         3,
         {1, 2, 3, 4, 5, 6},
         false,
         {{2, 3}, 3, 3}},
        {"an unmarked page alone, to the top",
         4,
         {{0, 1}, 1, 1},
         3,
         -0.5f,
         0,
         {4, 1, 2, 3},
         true,
         {{0}, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, as a drop reorders the pages.
        make_pages(c.pages);
        select(c.before);
        app.modified = false;
        app.selected_annotation = AnnotationRef{1, 0};
        // A negative value with cell 0 is only a sign for "above the first centre"; its size is
        // not used, and the point lies 5 below the top edge of the first cell. Otherwise 0.02
        // after cell 1 means 2 % of the way from its centre to that of cell 2.
        const float y = c.after_cell == 0 && c.drop_y_between_centres < 0
                            ? cell(0).Min.y + 5
                            : centre_y(c.after_cell) +
                                  c.drop_y_between_centres *
                                      (centre_y(c.after_cell + 1) - centre_y(c.after_cell));
        drag(c.dragged, ImVec2(cell(0).GetCenter().x, y));
        EXPECT_EQ(order(), c.order) << c.name;
        EXPECT_EQ(app.modified, c.modified) << c.name;
        EXPECT_EQ(selection(), c.after) << c.name << ": " << describe(selection());
        EXPECT_FALSE(app.dragged_page) << c.name;
        // A drop keeps the annotation selection; a drag that selects a page alone does not.
        EXPECT_EQ(app.selected_annotation.has_value(), has(c.before.selected, c.dragged)) << c.name;
    }
}

TEST_F(StripTest, BelowTheLastCentreTheBlockGoesToTheEndAndTheLineToTheLastCellsBottom) {
    make_pages(4);
    select({{0}, 0, 0});
    const ImVec2 below(cell(0).GetCenter().x, centre_y(3) + 10);
    start_drag(0, below);
    // The drag has to be still running here, since the line is drawn only for a drag and is
    // checked before the release.
    ASSERT_TRUE(app.dragged_page);
    // The accent line, 3 points thick, lies on the bottom edge of the last cell.
    const Rgba8 accent = theme_colors().accent;
    const float bottom = cell(3).Max.y;
    EXPECT_TRUE(drawn_in(ImRect(0, bottom - 3, pt(176), bottom + 3), accent));
    // The second check makes sure that the line lies in one place only and not also in the gap
    // under the dragged cell.
    const float between = cell(1).Min.y;
    EXPECT_FALSE(drawn_in(ImRect(0, between - 3, pt(176), between + 3), accent));
    harness.release_pointer();
    frame();
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 4, 1}));
    // The current page goes along with its block, from position 0 to 3.
    EXPECT_EQ(app.current_page, 3u);
    EXPECT_TRUE(app.modified);
}

TEST_F(StripTest, ReleasingOverThePageViewDropsByThePointersHeight) {
    make_pages(4);
    select({{}, 3, 3});
    // The point at x = 600 is far to the right of the strip; only its height counts. It lies just
    // below the first centre, so page 4 goes between pages 1 and 2.
    drag(3, ImVec2(600, centre_y(0) + 10));
    EXPECT_EQ(order(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(app.current_page, 1u);
}

TEST_F(StripTest, APointerThatLeavesTheWindowEndsTheDragWithoutAMove) {
    make_pages(4);
    select({{0}, 0, 0});
    start_drag(0, ImVec2(cell(0).GetCenter().x, centre_y(2) + 10));
    ASSERT_TRUE(app.dragged_page);
    // Dear ImGui takes this position to mean that there is no pointer. The button is still held,
    // so the drag has to end on the lost position and not on a release.
    harness.move_pointer(ImVec2(-FLT_MAX, -FLT_MAX));
    frame();
    EXPECT_FALSE(app.dragged_page);
    // Back in the window and released: nothing moves, and the press is no click either.
    harness.move_pointer(ImVec2(cell(0).GetCenter().x, centre_y(2) + 10));
    frame();
    harness.release_pointer();
    frame();
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(app.modified);
    EXPECT_EQ(selection(), (Selection{{0}, 0, 0}));
}

// The offset of the strip's scroll area, as the GUI library keeps it.
float strip_scroll() {
    // A child window's name is put together from its parent's name and its own, so the part is
    // searched for, not compared. The result -1 for a missing window differs from every real
    // offset, and a check for 0 then fails.
    for (ImGuiWindow* window : GImGui->Windows)
        if (std::string_view(window->Name).find("##thumbnails") != std::string_view::npos)
            return window->Scroll.y;
    return -1;
}

TEST_F(StripTest, TheWheelGlidesToItsStepInsteadOfJumping) {
    make_pages(12);
    frame();
    // The wheel acts on the window under the pointer, so the pointer has to rest on the strip for
    // a frame first.
    harness.move_pointer(ImVec2(pt(88), 300));
    frame();
    // One notch is five font heights, rounded down: 65 for a font size of 13.
    const float step = std::floor(5 * ImGui::GetFontSize());
    // One notch downwards. Dear ImGui clears the value at the end of the frame, so the frames that
    // follow only carry on the glide.
    harness.io().MouseWheel = -1;
    frame();
    frame();
    // After two frames the strip must be on its way, neither at 0 nor already at the whole step;
    // the 60 frames after that let it arrive.
    const float first = strip_scroll();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, step);
    harness.frames(60, [&] { build(); });
    EXPECT_FLOAT_EQ(strip_scroll(), step);
    // Once there, it asks for no more frames.
    const int repaints = harness.backend().repaints;
    harness.frames(3, [&] { build(); });
    EXPECT_EQ(harness.backend().repaints, repaints);
}

// Where the first visible thumbnail was drawn in the last frame.
std::optional<ImVec2> first_thumbnail_place() {
    // The images come in drawing order, and the strip draws its cells from the top, so the first
    // one is the uppermost visible.
    const std::vector<DrawnImage> images = drawn_images();
    if (images.empty()) return std::nullopt;
    return images.front().rect.Min;
}

TEST_F(StripTest, TheStripNeverScrollsByItself) {
    // Two pixels above the lower margin of a window 1300 high, a place where a list that scrolls
    // during drags would start to move.
    const float edge = 1300 - pt(PANEL_MARGIN) - 2;
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Down seven times",
         [&] {
             // The shortcuts are handled in the frame of the key press, before the panels are
             // built. Seven presses lead from page 0 to page 7, which lies below the visible part.
             for (int i = 0; i < 7; ++i)
                 harness.press_key(GLFW_KEY_DOWN, {}, [&] {
                     handle_shortcuts(app, harness.ui());
                     build();
                 });
             EXPECT_EQ(app.current_page, 7u);
         }},
        {"a page added at the end",
         [&] {
             // The new page becomes the current one, index 12 of 13 pages, and yet the strip stays
             // at the top.
             append_page(app, harness.ui(), ScannedPage{*gray_image(), 150});
             EXPECT_EQ(app.current_page, 12u);
         }},
        {"a drag held at the bottom edge",
         [&] {
             start_drag(0, ImVec2(cell(0).GetCenter().x, edge));
             // The pointer is held still for 20 frames, so a scroll that builds up over time would
             // show.
             harness.frames(20, [&] { build(); });
             ASSERT_TRUE(app.dragged_page);
             // The drop line stays in sight at the edge.
             EXPECT_TRUE(drawn_in(ImRect(0, edge - pt(10), pt(176), 1300), theme_colors().accent));
         }},
    };
    for (const Case& c : cases) {
        make_pages(12);  // more than the window's height
        frame();
        frame();
        const std::optional<ImVec2> before = first_thumbnail_place();
        ASSERT_TRUE(before) << c.name;
        c.act();
        // As many frames as the wheel test gives a glide, so a slow scroll would have moved the
        // strip by now.
        harness.frames(60, [&] { build(); });
        const std::optional<ImVec2> after = first_thumbnail_place();
        ASSERT_TRUE(after) << c.name;
        // Two witnesses: the place where the first thumbnail was drawn, and the offset that the
        // GUI library holds.
        EXPECT_EQ(after->y, before->y) << c.name;
        EXPECT_EQ(strip_scroll(), 0) << c.name;
        // Ends the drag that the last case leaves running; for the other cases it changes nothing.
        harness.release_pointer();
        frame();
    }
}

TEST_F(StripTest, TheWheelScrollsTheStripDuringADragAndTheLineFollows) {
    make_pages(12);
    select({{0}, 0, 0});
    // Above the centre of cell 2 but below that of cell 1, so the gap is the one above cell 2.
    const float pointer_y = centre_y(2) - 40;  // the line above the third cell
    start_drag(0, ImVec2(cell(0).GetCenter().x, pointer_y));
    const Rgba8 accent = theme_colors().accent;
    EXPECT_TRUE(drawn_in(ImRect(0, cell(2).Min.y - 2, pt(176), cell(2).Min.y + 2), accent));
    const float step = std::floor(5 * ImGui::GetFontSize());
    harness.io().MouseWheel = -1;
    harness.frames(60, [&] { build(); });
    // Scrolling must not end the drag.
    ASSERT_TRUE(app.dragged_page);
    EXPECT_FLOAT_EQ(strip_scroll(), step);
    // The cells moved up by the step under the still pointer: the line lies above the first
    // cell whose centre is now below the pointer.
    const std::size_t below = 3;
    // Preconditions on the sizes, not on the strip: the step must carry the centre of cell 2 up to
    // the pointer or past it, and leave that of cell 3 below. The first needs a step of at least
    // 40. If font or cell size changes, these lines fail before the line's place is judged.
    ASSERT_LE(centre_y(below - 1) - step, pointer_y);
    ASSERT_GT(centre_y(below) - step, pointer_y);
    const float line = cell(below).Min.y - step;
    EXPECT_TRUE(drawn_in(ImRect(0, line - 2, pt(176), line + 2), accent));
    harness.release_pointer();
    frame();
    // The dragged page leaves position 0, which moves the others up by one: put before old cell 3
    // it ends at position 2, after pages 2 and 3.
    EXPECT_EQ(test_page_number(app.pages[below - 1]), 0);
    EXPECT_EQ(app.current_page, below - 1);
}

}  // namespace
