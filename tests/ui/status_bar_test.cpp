/*
 * Draws the status bar in a headless window and checks what stands there by reading back the last
 * frame's draw lists. The tests change the shared `app` record between frames; the builder reads
 * it anew in each frame, so no view has to be rebuilt. Texts are found by their glyph runs, icons
 * by their texture, and clicks go to the place where the icon was just drawn. Layout settles over
 * three frames, so a position or text is read only after enough frames have run.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>

#include "i18n/ui_language.h"
#include "main/theme_palette.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "support/test_app.h"
#include "support/wine.h"
#include "toolkit/visuals.h"
#include "ui/kit/widgets.h"
#include "ui/panels.h"
#include "ui/status_bar.h"
#include "ui_port/icons.h"

using namespace vyk;

namespace {

// The middle of where icon `n` was drawn in the last frame.
std::optional<ImVec2> icon_centre(std::size_t n) {
    // Without a texture the loop below does not run, the bounds stay inverted and the result is
    // none, the same as for an icon that was not drawn.
    const ImTextureID texture = svg_texture(icon_image(n, Rgba8{}));
    ImVec2 min(FLT_MAX, FLT_MAX), max(-FLT_MAX, -FLT_MAX);
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; texture && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.TextureId != texture) continue;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // The index buffer leads to the vertices of this one command, so other shapes in
                // the same list do not widen the bounds.
                const ImVec2 p = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i]].pos;
                min = ImVec2(std::min(min.x, p.x), std::min(min.y, p.y));
                max = ImVec2(std::max(max.x, p.x), std::max(max.y, p.y));
            }
        }
    }
    // The bounds start inverted, FLT_MAX against -FLT_MAX, and are still so only when no vertex
    // was met.
    if (min.x > max.x) return std::nullopt;
    return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
}

// Glyph runs of one draw command come as one string, and spaces draw nothing.
bool drawn(std::string text) {
    // The wanted text loses its spaces as the drawn runs have: "62 %" is looked for as "62%". The
    // match is a substring, so "%" alone finds any percentage.
    std::erase(text, ' ');
    for (const std::string& run : drawn_texts()) {
        if (run.find(text) != std::string::npos) return true;
    }
    return false;
}

// Holds a document of seven pages with the third as current, and the headless window in which the
// status bar is drawn. Tests alter `app` directly and then call show() or click_icon().
class StatusBarTest : public testing::Test {
  protected:
    StatusBarTest() {
        // The icons need the SVG loader: without textures icon_centre() finds nothing to click.
        harness.backend().set_styles(ToolkitStyle{}, ToolkitStyle{});
        harness.backend().install_svg_loader();
        app.status = {StatusKind::Info, "Bereit."};
    }
    // The language is a global of the whole program; a test that leaves French behind would change
    // the texts the next test looks for.
    ~StatusBarTest() override { UI_LANGUAGE.store(0); }

    // The returned function captures the fixture, not a copy of the record, so one that was made
    // earlier still draws the present state of `app`.
    HeadlessUi::Build build() {
        return [this] {
            begin_bottom_panel("##bottom_panel", {14, 6}, IM_COL32(246, 246, 247, 255));
            status_panel(app);
            end_strip(harness.ui());
        };
    }
    // The bottom panel takes its height from the frame before, and the right-to-left row its
    // widths: from the third frame on everything stands still.
    void show() { harness.frames(3, build()); }
    void click_icon(std::size_t n) {
        // Drawn first, so that the place comes from a settled layout and from the present state.
        show();
        const std::optional<ImVec2> at = icon_centre(n);
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(at) << "icon " << n << " is not drawn";
        harness.click(*at, build());
    }

    App app = app_with_pages(7, 2);
    HeadlessUi harness;
};

TEST(StatusBar, ThePercentageIsWholeTiesGoingToTheEvenNumber) {
    struct Case {
        float factor;
        const char* shown;
    };
    for (Case c : {Case{0.6243f, "62 %"},
                   {1.0f, "100 %"},
                   {0.125f, "12 %"},
                   {0.135f, "14 %"},
                   {30.0f, "3000 %"},
                   {0.05f, "5 %"}}) {
        EXPECT_EQ(zoom_percentage(c.factor), c.shown) << c.factor;
    }
}

// The current page, index 2, counts as a target whether it is marked or not. Marking 1 and 4
// therefore gives three pages, marking 0 gives two, and marking 2 itself leaves one target and the
// "page 3 of 7" form.
TEST_F(StatusBarTest, TheCounterNamesTheCurrentPageOrTheTargets) {
    struct Case {
        std::uint8_t language;
        std::vector<std::size_t> selected;
        const char* counter;
    };
    const Case cases[] = {
        {0, {}, "Seite 3 von 7"},
        {0, {2}, "Seite 3 von 7"},
        // The targets: the selected pages and the current one.
        {0, {1, 4}, "3 Seiten ausgewählt"},
        {1, {}, "Page 3 of 7"},
        {1, {0}, "2 pages selected"},
        {2, {}, "Page 3 sur 7"},
    };
    for (const Case& c : cases) {
        UI_LANGUAGE.store(c.language);
        // The cases share one document, so the marks of the case before have to go first.
        for (Page& page : app.pages)
            page.selected = false;
        for (std::size_t i : c.selected)
            app.pages[i].selected = true;
        EXPECT_EQ(page_counter(app), c.counter);
        show();
        EXPECT_TRUE(drawn(c.counter)) << c.counter;
        EXPECT_TRUE(drawn(c.language == 0 ? "Einpassen" : c.language == 1 ? "Fit" : "Ajuster"));
    }
}

TEST_F(StatusBarTest, WithoutPagesOnlyTheStatusText) {
    // The whole record is replaced, which also drops the status from the constructor; it is set
    // again so that there is one text to find.
    app = App{};
    app.status = {StatusKind::Info, "Bereit."};
    show();
    EXPECT_TRUE(drawn("Bereit."));
    EXPECT_FALSE(drawn("%"));
    EXPECT_FALSE(drawn("Einpassen"));
    EXPECT_FALSE(icon_centre(9) || icon_centre(10) || icon_centre(11));
}

// The record without pages leaves the status text as the bar's only text, so a vertex in the
// wanted colour cannot come from the page counter or the percentage.
TEST_F(StatusBarTest, TheStatusTextIsMutedOrInTheErrorColourOfTheTheme) {
    struct Case {
        bool dark;
        StatusKind kind;
        Rgba8 color;
    };
    const Case cases[] = {
        {false, StatusKind::Info, LIGHT_COLORS.muted_text},
        {false, StatusKind::Error, LIGHT_COLORS.error_text},
        {true, StatusKind::Info, DARK_COLORS.muted_text},
        {true, StatusKind::Error, DARK_COLORS.error_text},
    };
    app = App{};
    for (const Case& c : cases) {
        // The theme is switched before the frames are drawn, since the colours are looked for in
        // those frames.
        harness.backend().dark_now = c.dark;
        app.status = {c.kind, "Etwas ist geschehen."};
        show();
        // The glyphs' colour, looked for among the text vertices of the whole panel.
        bool found = false;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l) {
            for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
                found |= v.col == im_color(c.color);
        }
        EXPECT_TRUE(found) << c.dark << int(c.kind);
    }
}

// The right part is measured before it is drawn: a new percentage stands clear in its first
// frame, and where a long status text leaves no room the right part goes onto a further line.
TEST_F(StatusBarTest, TheRightPartNeverRunsIntoTheStatusTextOrItself) {
    SKIP_WITHOUT_SVG_RENDERER();  // the zoom-out button is found by its icon
    struct Case {
        float display_width;
        const char* status;
        bool wraps;
    };
    const Case cases[] = {
        {1120, "Bereit.", false},
        {700, "Die Datei konnte nicht gelesen werden: /home/anna/Bilder/Urlaub.jpg", true},
    };
    for (const Case& c : cases) {
        harness.io().DisplaySize = ImVec2(c.display_width, 740);
        app.status = {StatusKind::Error, c.status};
        // Three frames settle the layout with the fitted percentage. Then the factor jumps to 30
        // and exactly one frame follows: with show() here a layout that lags by a frame would have
        // caught up unseen.
        app.zoom = Zoom::fit();
        show();
        app.zoom = Zoom::manual(30.0f);
        harness.frame(build());
        const auto status = text_rect(c.status);
        const auto counter = text_rect("Seite 3 von 7");
        const auto percentage = text_rect("3000 %");
        const std::optional<ImVec2> zoom_out = icon_centre(10);
        ASSERT_TRUE(status && counter && percentage && zoom_out) << c.display_width;
        EXPECT_FALSE(status->Overlaps(*counter)) << c.display_width;
        EXPECT_LT(counter->Max.x, percentage->Min.x) << c.display_width;
        // `zoom_out` is the middle of the icon, not its left edge, so the text has to end more
        // than 10 before it.
        EXPECT_LT(percentage->Max.x, zoom_out->x - 10) << c.display_width;
        // Being wholly below the status text is what counts as wrapped; the narrow window must do
        // so and the wide one must not.
        EXPECT_EQ(counter->Min.y > status->Max.y, c.wraps) << c.display_width;
    }
}

// In fit mode the step starts from `fit_zoom`: 0.62 goes up to 0.75. Two steps down from there end
// at 0.4, and the fit button brings back the 62 % that fit mode shows.
TEST_F(StatusBarTest, TheZoomButtonsStepFromTheShownFactorAndFitReturns) {
    SKIP_WITHOUT_SVG_RENDERER();  // the buttons are found by their icons
    app.fit_zoom = 0.62f;
    click_icon(9);
    EXPECT_EQ(app.zoom.mode, Zoom::Mode::Manual);
    EXPECT_FLOAT_EQ(app.zoom.factor, 0.75f);
    show();
    EXPECT_TRUE(drawn("75 %"));

    click_icon(10);
    click_icon(10);
    EXPECT_FLOAT_EQ(app.zoom.factor, 0.4f);

    click_icon(11);
    EXPECT_TRUE(app.zoom.is_fit());
    show();
    EXPECT_TRUE(drawn("62 %"));
    click_icon(11);  // already fitted: nothing changes
    EXPECT_TRUE(app.zoom.is_fit());
}

}  // namespace
