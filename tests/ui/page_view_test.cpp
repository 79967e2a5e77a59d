/*
 * Draws the page view in a headless display and checks the page texture, the text entry, the busy
 * overlay and the view shown without pages. Most tests set up the app, draw with show() or harness
 * frames, click at points given as fractions of the page, and then read the app or search the draw
 * lists for texts and colours. A click with the text tool opens app.pending_text, typed characters
 * collect there, and a key or another click ends the entry. Drawing has to come before clicking,
 * since the view reacts to input while it is being built. The last test makes a display of its own
 * for each panel height.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "annot/annotation_geometry.h"
#include "i18n/ui_language.h"
#include "main/app_create.h"
#include "main/theme_palette.h"
#include "main/zoom.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "support/page_view_harness.h"
#include "support/test_app.h"
#include "toolkit/pointer.h"
#include "ui/page_view.h"
#include "ui/panels.h"

using namespace vyk;

namespace {

// How often `text` was drawn in the last frame. The glyph runs of a draw command come as one
// string, and spaces draw nothing.
int times_drawn(std::string text) {
    // The runs hold no blanks, so the wanted text must not either. A text of blanks alone would
    // become empty and match at every position, so callers pass visible text. A match has to lie
    // within one run.
    std::erase(text, ' ');
    int count = 0;
    for (const std::string& run : drawn_texts()) {
        for (std::size_t at = run.find(text); at != std::string::npos; at = run.find(text, at + 1))
            ++count;
    }
    return count;
}

// ---- the page texture --------------------------------------------------------------------

TEST_F(PageViewTest, ThePageTextureIsAtMost4096PixelsAndMadeOncePerImage) {
    struct Case {
        std::uint32_t width, height, texture_width, texture_height;
    };
    // The longer side is brought down to 4096 and the other follows, cut to a whole number: 5000 ×
    // 4096 / 7000 = 2925.7 gives 2925. A side of exactly 4096 stays as it is. For 100000 by 1 the
    // height would come to 0.04, so it is held at 1.
    const Case cases[] = {
        {5000, 7000, 2925, 4096},
        {4096, 100, 4096, 100},
        {100000, 1, 4096, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        app.pages[0] = test_page(gray_pixels(c.width, c.height), 300);
        const std::size_t before = harness.backend().textures_made.size();
        show();
        show();
        ASSERT_EQ(harness.backend().textures_made.size(), before + 1);
        // The backend's record does not keep a texture alive; lock() succeeds as long as an owner
        // elsewhere still holds it.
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
    // Three cases and the reset make four textures in all, although seven frames were drawn.
    EXPECT_EQ(harness.backend().textures_made.size(), std::size(cases) + 1);
}

TEST_F(PageViewTest, ShowsTheLastPageWhenTheCurrentOneIsBeyondItAndAddsNoTextThere) {
    app = app_with_pages(3, 7);
    app.annotate = true;
    app.tool = AnnotationTool::Text;
    show();
    // Index 7 of three pages falls back to page 2, and the first page gets no texture.
    ASSERT_TRUE(app.pages[2].view_texture);
    EXPECT_FALSE(app.pages[0].view_texture);
    // The entry does open over the page shown, but Enter adds nothing, since the current index
    // names no page: each page keeps its one annotation and the document stays unmodified.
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

TEST_F(PageViewTest, TheTextEntryCommitsATrimmedTextAtItsAnchor) {
    struct Case {
        const char* name;
        const char* typed;
        int key;
        const char* added;  // null: nothing
    };
    // Blanks at both ends are cut, and a text that is empty after that adds nothing, just like
    // Escape.
    const Case cases[] = {
        {"Enter", "  Wichtig! ", GLFW_KEY_ENTER, "Wichtig!"},
        {"Escape", "Wichtig!", GLFW_KEY_ESCAPE, nullptr},
        {"blanks only", "   ", GLFW_KEY_ENTER, nullptr},
        {"nothing", "", GLFW_KEY_ENTER, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app = document(AnnotationTool::Text);
        // Both indices are set before the click and must reach the annotation: TEXT_SIZES[2] as
        // its width and ANNOTATION_COLORS[3] as its colour.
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
        // The x value sits on the page's edge and must be met almost exactly. The y value went to
        // a screen point and back, so it gets a wider tolerance.
        EXPECT_NEAR(text.points[0].x, 1.0f, 1e-6f);
        EXPECT_NEAR(text.points[0].y, 0.3f, 2e-3f);
        EXPECT_TRUE(app.modified);
    }
}

// The click that opens the entry and the text typed right after it, as frames of a busy
// machine may split them: every character reaches the entry, in order.
TEST_F(PageViewTest, TextTypedRightAfterTheClickThatOpensTheEntryReachesItWhole) {
    const std::string text = "Grüße 5 € äöü";
    std::vector<std::function<void()>> events = {
        [&] {
            harness.move_pointer(at({0.4f, 0.4f}));
            harness.press_pointer();
        },
        [&] { harness.release_pointer(); },
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and stay with the byte before
        // them, so € is one event of three bytes. The thirteen characters, with press and release,
        // make the fifteen events checked below.
        while (at + length < text.size() && (text[at + length] & 0xC0) == 0x80)
            ++length;
        events.push_back([this, c = text.substr(at, length)] { harness.type_text(c); });
        at += length;
    }
    ASSERT_EQ(events.size(), 15u);
    struct Split {
        const char* name;
        std::vector<std::size_t> events_per_frame;
    };
    // Each list adds up to fifteen. {1, 14} parts the press from the release, and {1, 1, 13} also
    // parts the release from the first character.
    const Split splits[] = {
        {"one frame", {15}},
        {"two frames", {1, 14}},
        {"three frames", {1, 1, 13}},
        {"ten frames", {1, 1, 2, 1, 2, 1, 2, 1, 2, 2}},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(split.name);
        app = document(AnnotationTool::Text);
        show();
        std::size_t next = 0;
        for (std::size_t count : split.events_per_frame) {
            for (std::size_t i = 0; i < count; ++i)
                events[next++]();
            show();
        }
        ASSERT_EQ(next, events.size());
        // ImGui may hold input back for later frames, so frames are drawn until none is waiting.
        // The limit of 40 keeps a queue that does not drain from hanging the test.
        for (int frames = 0; frames < 40 && harness.input_waiting(); ++frames)
            show();
        show();
        EXPECT_TRUE(app.pending_text);
        if (!app.pending_text) continue;
        EXPECT_EQ(app.pending_text->text, text);
        // Escape drops the entry, so the next split begins with none open.
        harness.press_key(GLFW_KEY_ESCAPE, {}, build());
        for (int frames = 0; frames < 10 && harness.input_waiting(); ++frames)
            show();
    }

    // Characters typed with no entry open are not kept for one that opens later.
    app = document(AnnotationTool::Text);
    show();
    harness.type_text("x");
    show();
    harness.click(at({0.4f, 0.4f}), build());
    harness.type_text("y");
    for (int frames = 0; frames < 5; ++frames)
        show();
    ASSERT_TRUE(app.pending_text);
    EXPECT_EQ(app.pending_text->text, "y");
}

TEST_F(PageViewTest, AClickElsewhereCommitsTheOpenTextAndOpensANewEntry) {
    app.tool = AnnotationTool::Text;
    show();
    harness.click(at({0.2f, 0.2f}), build());
    show();
    harness.type_text("eins");
    show();
    // One click does both: it stores the text typed so far as an annotation and opens an empty
    // entry at the new point.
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
    // Several jobs are set at once to fix which one is named. A scan and a save both go before
    // straightening, which is pending in the first two cases. Text recognition changes the wording
    // only together with a save; in the last case it is set without one, and straightening is
    // named instead.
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
            // The flag exists in every case, so the button has to depend on the scan and not on
            // the flag.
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
    // UI_LANGUAGE is global and keeps its value after the loop, so German, value 0, is put back
    // for the check below.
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
    // The second click finds the flag already set and must leave it set, not switch it back.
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
    // One pixel of margin on each side takes in vertices that lie on the outline or just outside
    // it.
    auto around = [](float x0, float y0, float x1, float y1) {
        return colors_inside(ImRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1));
    };
    EXPECT_TRUE(contains(around(left, top, left + 104, top + 134), Rgba8{255, 255, 255, 255}));
    EXPECT_TRUE(contains(around(left + 15, top + 12, left + 45, top + 19), LIGHT_COLORS.accent));
    // The colours are in premultiplied form: alpha 191 and 38 are 0.75 and 0.15 of 255, and the
    // other channels are scaled down with them.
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
    // Far larger than any of the panels, so that a page drawn beyond the panel's edge is still
    // found and then fails the Contains check.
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
        // The texts are looked up in German, so UI_LANGUAGE has to be 0 here.
        const std::optional<ImRect> heading = text_rect("Noch keine Seiten");
        const std::optional<ImRect> help = text_rect("gesichert wird alles als ein PDF.");
        ASSERT_TRUE(heading && help) << c.height;
        EXPECT_TRUE(panel.Contains(*heading) && panel.Contains(*help)) << c.height;
        // The first case, 1000 high, sets the measure for the shorter panels.
        if (!heading_height) heading_height = heading->GetHeight();
        EXPECT_NEAR(heading->GetHeight(), *heading_height, 0.01f) << c.height;
        const std::optional<ImRect> page = shape_bounds(white, anywhere);
        EXPECT_EQ(page.has_value(), c.illustration) << c.height;
        if (page) {
            EXPECT_TRUE(panel.Contains(*page)) << c.height;
            // y grows downwards: the page must end above the heading without touching it.
            EXPECT_LT(page->Max.y, heading->Min.y) << c.height;
        }
    }
}

}  // namespace
