// The tool bar in real frames of the whole window: what is enabled in which state, what a click
// does, and what is drawn.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "i18n/translate.h"
#include "i18n/ui_language.h"
#include "main/page_list.h"
#include "scan/discovery.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "support/whole_window.h"
#include "ui/frame.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/widgets.h"

using namespace vyk;

namespace {

const ScannerDevice DEMO{"demo", "Demo"};
const ScannerDevice OFFICE{"wia-1", "Büroscanner"};

// Must match the name under which the icons' textures are made; icon() and the count of textures
// find icons by it.
std::string icon_name(std::size_t n) {
    return "bytes://icon" + std::to_string(n) + ".svg";
}

// Drives the whole window through its real frame. A test sets fields of `app` directly, lets
// frames run and then clicks on texts or icons at the place where the last frame drew them.
// frame() is therefore needed after every change made by hand, before anything is looked up.
class ToolBarTest : public WholeWindowTest {
  protected:
    // German on every system (Windows takes its language from the user's settings, not from
    // the environment); the settings file that the first frame writes for it is removed again.
    ToolBarTest() {
        // Once the file is removed, settings_text() stays empty until a change made by the test is
        // written, and a test can show that nothing was stored.
        app = start({"--lang", "de"});
        frame();
        std::filesystem::remove(settings_file());
    }

    // Two frames: the top panel takes the height of new content in the frame after it, and
    // a popup is drawn from its second frame on.
    void frame() { frames(*app, 2); }
    // A click, then the frames that show its outcome.
    void click_at(ImVec2 at) {
        click(*app, at);
        frame();
    }
    void click_text(std::string_view text) {
        // Looks in the last drawn frame, so the text must already be on screen; an entry of a
        // popup can be clicked only after the click that opened it.
        const auto rect = text_rect(text);
        ASSERT_TRUE(rect) << "no \"" << text << "\" drawn";
        click_at(rect->GetCenter());
    }
    // `occurrence` counts from 0 in drawing order, for icons that appear more than once in the
    // window.
    void click_icon(std::size_t n, int occurrence = 0) {
        const auto image = icon(n, occurrence);
        ASSERT_TRUE(image) << "icon " << n << " not drawn";
        click_at(image->rect.GetCenter());
    }

    static std::optional<DrawnImage> icon(std::size_t n, int occurrence = 0) {
        // The counter goes down only for images with the right name, because the name is compared
        // first. With 1 the first match is passed over and the second returned.
        for (const DrawnImage& image : drawn_images())
            if (image.texture_name == icon_name(n) && occurrence-- == 0) return image;
        return std::nullopt;
    }
    // A disabled control draws its icon faded.
    static bool looks_enabled(std::size_t n) {
        const auto image = icon(n);
        // An icon that is missing fails the test here; without this check it would pass for a
        // disabled one.
        EXPECT_TRUE(image) << "icon " << n << " not drawn";
        return image && image->tint.a == 255;
    }

    // Pages go in through the program's own append_page(), which also touches the current page and
    // the marks. Tests that depend on those set them afterwards. The image is higher than wide, 40
    // by 56, so that a rotation shows in its width.
    void add_pages(int count) {
        for (int i = 0; i < count; ++i) {
            PageImage image{PixelFormat::Rgb8, 40, 56, std::vector<std::uint8_t>(40 * 56 * 3, 250)};
            append_page(*app, harness.ui(), {std::move(image), 72});
        }
    }
    // The program starts out searching; this puts it into the state after a search, without
    // waiting for a discovery thread.
    void idle_with_scanners(std::vector<ScannerDevice> scanners) {
        app->scanners = std::move(scanners);
        app->searching_scanners = false;
    }

    App* app = nullptr;
};

// One row of the table: first the state put into the record, then what has to look enabled in it.
// The rows fill the fields by position, so the order of the members is part of the table.
struct EnabledCase {
    const char* state;
    int pages;
    std::vector<ScannerDevice> scanners;
    bool searching, scanning, saving;
    // what is enabled
    bool search, scan, add_pictures, save, page_commands, annotation_tools;
};

TEST_F(ToolBarTest, EachControlIsEnabledInTheStatesItsRuleNames) {
    // Taken together the rows say: a search needs that neither a search nor a scan runs, and a
    // save does not hinder it. Scanning needs a listed scanner and neither a scan nor a save, and
    // a running search does not block it. Adding pictures needs neither scan nor save, and saving
    // needs pages as well. Page commands and annotation tools need pages and no scan, and stay
    // enabled during a save.
    const EnabledCase cases[] = {
        {"start-up, searching", 0, {}, true, false, false, false, false, true, false, false, false},
        {"no scanner found", 0, {}, false, false, false, true, false, true, false, false, false},
        {"new search with a scanner",
         0,
         {DEMO},
         true,
         false,
         false,
         false,
         true,
         true,
         false,
         false,
         false},
        {"pages, idle", 3, {DEMO}, false, false, false, true, true, true, true, true, true},
        {"scanning", 3, {DEMO}, false, true, false, false, false, false, false, false, false},
        {"saving", 3, {DEMO}, false, false, true, true, false, false, false, true, true},
        {"saving while searching",
         3,
         {DEMO},
         true,
         false,
         true,
         false,
         false,
         false,
         false,
         true,
         true},
    };
    for (const EnabledCase& c : cases) {
        SCOPED_TRACE(c.state);
        app->pages.clear();
        add_pages(c.pages);
        // With the middle of three pages current, both move buttons have somewhere to go, and one
        // rule covers all six page commands.
        app->current_page = c.pages > 2 ? 1 : 0;  // neither the first nor the last page
        app->scanners = c.scanners;
        app->searching_scanners = c.searching;
        app->scanning = c.scanning;
        app->saving = c.saving;
        // The annotation tools are drawn only in this mode, and looks_enabled() fails for an icon
        // that is not there.
        app->annotate = true;
        frame();
        EXPECT_EQ(looks_enabled(icons::SEARCH_AGAIN), c.search);
        EXPECT_EQ(looks_enabled(icons::SCAN), c.scan);
        EXPECT_EQ(looks_enabled(icons::ADD_PICTURES), c.add_pictures);
        EXPECT_EQ(looks_enabled(icons::SAVE_PDF), c.save);
        for (std::size_t n : {icons::WASTE_BIN, icons::MOVE_DOWN, icons::MOVE_UP,
                              icons::ROTATE_RIGHT, icons::ROTATE_LEFT, icons::STRAIGHTEN})
            EXPECT_EQ(looks_enabled(n), c.page_commands) << "page command icon " << n;
        EXPECT_EQ(looks_enabled(icons::TOOL_PEN), c.annotation_tools);
        // Always usable:
        EXPECT_TRUE(looks_enabled(icons::DETAILS));
        EXPECT_TRUE(looks_enabled(icons::ANNOTATE));
        EXPECT_TRUE(looks_enabled(icons::SETTINGS));
    }
}

TEST_F(ToolBarTest, TheScannerComboShowsTheSearchItsResultOrTheChosenScanner) {
    frame();
    // Nothing has been set yet: this is the search that runs from the start of the program.
    EXPECT_TRUE(text_rect("Suche …"));
    idle_with_scanners({});
    frame();
    EXPECT_TRUE(text_rect("Kein Scanner gefunden"));

    // Chosen while a scan runs: the running scan keeps its scanner, the combo still works.
    idle_with_scanners({DEMO, OFFICE});
    app->scanning = true;
    frame();
    // The first click opens the combo on the scanner it shows, the second picks the entry from its
    // list.
    click_text(scanner_display_name(DEMO));
    click_text("Büroscanner");
    EXPECT_EQ(app->selected_scanner, 1u);
    EXPECT_TRUE(text_rect("Büroscanner"));
}

TEST_F(ToolBarTest, AScannerNameTooLongForTheComboEndsInAnEllipsisAndShowsWholeOnHover) {
    const std::string name = "Canon PIXMA MG3600 Series (pixma:04A9176E_A1B2C3 über das Netzwerk)";
    idle_with_scanners({{"pixma:04A9176E", name}});
    frame();
    EXPECT_FALSE(text_rect(name));
    std::optional<ImRect> preview;
    // Runs carry no spaces, hence "CanonPIXMA". The run may hold other text before the name, so
    // only the part from the name on is measured.
    for (const std::string& run : drawn_texts()) {
        const std::size_t start = run.find("CanonPIXMA");
        if (start != std::string::npos && run.ends_with("…"))
            preview = text_rect(run.substr(start));
    }
    ASSERT_TRUE(preview) << testing::PrintToString(drawn_texts());
    // The combo's arrow button is a square of one frame height, and the shortened name must not
    // reach into it.
    EXPECT_LE(preview->GetWidth(), 250 - ImGui::GetFrameHeight());

    harness.move_pointer(preview->GetCenter());
    // Single frames with the pointer at rest, enough of them for a tooltip that appears after a
    // delay.
    harness.frames(90, [&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_TRUE(text_rect(name));
}

TEST_F(ToolBarTest, NewSearchStartsADiscoveryAndKeepsTheListUntilItAnswers) {
    idle_with_scanners({DEMO});
    app->status = {StatusKind::Error, "alt"};
    // Empties the queue first, so that an answer left from the start of the program is not taken
    // for the answer to this click.
    while (app->message_rx.try_receive()) {
    }
    frame();
    click_text("Neu suchen");
    EXPECT_TRUE(app->searching_scanners);
    EXPECT_EQ(app->status, (StatusLine{StatusKind::Info, "Scanner werden gesucht …"}));
    EXPECT_EQ(app->scanners, std::vector<ScannerDevice>{DEMO});
    EXPECT_TRUE(looks_enabled(icons::SCAN)) << "scanning goes on with the listed scanner";
    EXPECT_FALSE(looks_enabled(icons::SEARCH_AGAIN));
    // The answer comes from another thread; the wait is long but has an end, so a missing answer
    // fails the test and does not hang it.
    const auto answer = app->message_rx.receive_for(std::chrono::seconds(20));
    ASSERT_TRUE(answer) << "no discovery thread answered";
    EXPECT_TRUE(std::holds_alternative<ScannersFound>(*answer));
}

// The label depends on the pages: with one in the document the same button offers a further page.
// It needs a listed scanner, as it is disabled without one.
TEST_F(ToolBarTest, TheScanButtonStartsAScanAndNamesTheNextPage) {
    idle_with_scanners({DEMO});
    frame();
    EXPECT_TRUE(text_rect("Scannen"));
    add_pages(1);
    frame();
    EXPECT_TRUE(text_rect("Weitere Seite scannen"));
    click_text("Weitere Seite scannen");
    EXPECT_TRUE(app->scanning);
    EXPECT_EQ(app->status.text, "Seite wird gescannt …");
}

TEST_F(ToolBarTest, TogglesFlipDetailsAndAnnotatingInTheFrameOfTheClick) {
    click_text("Details einblenden");
    EXPECT_TRUE(app->details);
    EXPECT_NE(settings_text().find("details=1\n"), std::string::npos) << settings_text();
    EXPECT_TRUE(text_rect("Details ausblenden"));
    EXPECT_TRUE(text_rect("Quelle"));

    // An open text entry and a tool other than Pen are set up, so that leaving the mode has
    // something to drop and coming back could wrongly restore Rectangle.
    add_pages(1);
    app->tool = AnnotationTool::Rectangle;
    app->annotate = true;
    app->pending_text = PendingText{"nicht übernommen", {0.5f, 0.5f}};
    frame();
    click_text("Kommentieren");
    EXPECT_FALSE(app->annotate);
    EXPECT_EQ(app->tool, AnnotationTool::View);
    EXPECT_FALSE(app->pending_text);
    EXPECT_TRUE(app->pages[0].annotations.empty()) << "the open entry makes no annotation";
    EXPECT_FALSE(icon(icons::TOOL_PEN)) << "the annotation tools are hidden";
    click_text("Kommentieren");
    EXPECT_TRUE(app->annotate);
    EXPECT_EQ(app->tool, AnnotationTool::Pen) << "Pen, not the tool used before";
}

// Each pair of clicks opens a combo by the value it shows and picks another entry, so the first
// texts are also a check of the defaults.
TEST_F(ToolBarTest, ComboEntriesWriteTheirFields) {
    app->details = true;
    frame();
    click_text("Flachbett");
    click_text("Einzug (mehrere Seiten)");
    EXPECT_EQ(app->scan_options.source, ScanSource::Feeder);
    click_text("200 dpi");
    click_text("600 dpi");
    EXPECT_EQ(app->scan_options.dpi, 600u);
    click_text("A4");
    click_text("US Letter");
    EXPECT_EQ(app->scan_options.paper, PaperSize::UsLetter);
    click_text("Standard");
    click_text("Hoch");
    EXPECT_EQ(app->quality, PdfQuality::High);
    click_text("Texterkennung (OCR)");
    EXPECT_TRUE(app->ocr);
    const std::string text = settings_text();
    // The line breaks on both sides pin a whole line: "dpi=600" alone would also be found in
    // "dpi=6000".
    for (const char* line :
         {"\nsource=1\n", "\ndpi=600\n", "\npaper=3\n", "\nquality=2\n", "\nocr=1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // While a scan runs nothing of the panel reacts.
    app->scanning = true;
    frame();
    // The combo now shows the feeder, so "Flachbett" could be on screen only as an entry of an
    // opened list.
    click_text("Einzug (mehrere Seiten)");
    EXPECT_FALSE(text_rect("Flachbett")) << "no popup opened";
    click_text("Texterkennung (OCR)");
    // Still true from before: a click that got through would have switched it off.
    EXPECT_TRUE(app->ocr);
}

TEST_F(ToolBarTest, TheSettingsMenuChangesLanguageAndThemeAtOnce) {
    idle_with_scanners({DEMO});
    app->status = {StatusKind::Error, "Fehler"};
    frame();
    // Opened once for the whole test: the menu stays open after a choice, and the later clicks on
    // languages and themes rely on that.
    click_icon(icons::SETTINGS);
    ASSERT_TRUE(text_rect("Sprache"));

    // The language in force: no change, no repaint, no settings write.
    const int repaints = harness.backend().repaints;
    click_text("Deutsch");
    EXPECT_EQ(app->status.text, "Fehler");
    EXPECT_EQ(harness.backend().repaints, repaints);
    EXPECT_EQ(settings_text(), "");

    click_text("English");
    // The choice has to reach three places: the record, the global that translate() reads, and the
    // file. The status is replaced as well, since a text already set would stay in the old
    // language.
    EXPECT_EQ(app->language, Language::English);
    EXPECT_EQ(UI_LANGUAGE.load(), 1);
    EXPECT_EQ(
        app->status,
        (StatusLine{StatusKind::Info,
                    std::string(translate("Bereit. Dokument einlegen und „Scannen“ wählen."))}));
    // The check before it compares with translate() itself and would also hold if the text came
    // back untranslated; this one shows that it is no longer German.
    EXPECT_NE(app->status.text, "Bereit. Dokument einlegen und „Scannen“ wählen.");
    EXPECT_NE(settings_text().find("\nlang=en\n"), std::string::npos) << settings_text();
    EXPECT_TRUE(text_rect(translate("Neu suchen"))) << "the tool bar speaks English";

    // A theme only: the status stays, the theme reaches the toolkit and the file.
    app->status = {StatusKind::Error, "kept"};
    click_text(translate("Dunkel"));
    EXPECT_EQ(app->theme, Theme::Dark);
    EXPECT_EQ(harness.backend().theme, ThemePreference::Dark);
    EXPECT_EQ(app->status.text, "kept");
    EXPECT_NE(settings_text().find("\ntheme=dark\n"), std::string::npos) << settings_text();

    // French with no scanner listed: the no-scanner text, muted as Info.
    idle_with_scanners({});
    frame();
    click_text("Français");
    EXPECT_EQ(app->status,
              (StatusLine{StatusKind::Info,
                          std::string(translate("Kein Scanner gefunden. Bitte Scanner "
                                                "einschalten und „Neu suchen“ wählen."))}));
}

// The targets are the marked pages 0 and 2 and the current page 3, which is not marked: three
// jobs, not two.
TEST_F(ToolBarTest, StraightenStartsOneJobPerTargetPage) {
    add_pages(4);
    app->pages[0].selected = true;
    app->pages[2].selected = true;
    app->pages[3].selected = false;
    app->current_page = 3;
    // A count left from an earlier run; starting new jobs must set it back to 0.
    app->straightened_count = 7;
    frame();
    click_text("Begradigen");
    EXPECT_EQ(app->straighten_pending, 3u);
    EXPECT_EQ(app->straightened_count, 0u);
    EXPECT_FALSE(looks_enabled(icons::STRAIGHTEN));
    int answers = 0;
    // Other messages may stand between the answers, such as the one from the scanner search; they
    // are taken out and not counted. The loop ends at the third answer or after 20 seconds without
    // a message.
    while (auto message = app->message_rx.receive_for(std::chrono::seconds(20))) {
        if (std::holds_alternative<PageStraightened>(*message) && ++answers == 3) break;
    }
    EXPECT_EQ(answers, 3);

    // While a save runs the button is enabled but starts nothing.
    app->straighten_pending = 0;
    app->saving = true;
    frame();
    click_text("Begradigen");
    EXPECT_EQ(app->straighten_pending, 0u);
}

// The current page follows the page that is moved: two clicks take it from 0 to 2, and at either
// end the button that leads further is disabled.
TEST_F(ToolBarTest, PageCommandsActOnTheTargetPages) {
    add_pages(3);
    app->pages[2].selected = false;
    app->current_page = 0;
    frame();
    EXPECT_FALSE(looks_enabled(icons::MOVE_UP)) << "on the first page";
    click_icon(icons::MOVE_DOWN);
    EXPECT_EQ(app->current_page, 1u);
    click_icon(icons::MOVE_DOWN);
    EXPECT_EQ(app->current_page, 2u);
    EXPECT_FALSE(looks_enabled(icons::MOVE_DOWN)) << "on the last page";
    // Holds on to the old image, so that the new one cannot come to lie at the same address and
    // compare equal.
    const auto before = app->pages[2].image;
    click_text("Rechts drehen");
    EXPECT_NE(app->pages[2].image, before);
    // A quarter turn makes the old height of 56 the new width.
    EXPECT_EQ(app->pages[2].image->width, 56u);
    click_text("Löschen");
    EXPECT_EQ(app->pages.size(), 2u);
    EXPECT_EQ(app->status.text, "Seite gelöscht.");
}

TEST_F(ToolBarTest, TheAnnotationToolBarPicksToolColourAndThickness) {
    add_pages(1);
    app->annotate = true;
    app->pending_text = PendingText{"offen", {0.2f, 0.2f}};
    frame();
    click_icon(icons::TOOL_TEXT);
    EXPECT_EQ(app->tool, AnnotationTool::Text);
    EXPECT_FALSE(app->pending_text) << "the open entry is dropped";
    click_icon(icons::TOOL_REDACT);
    EXPECT_EQ(app->tool, AnnotationTool::Redact);

    // The swatch of a colour is found by its fill, the thickest cell by its line.
    const ImRect tool = icon(icons::TOOL_REDACT)->rect;
    // Limits the search to the row of the annotation tools, 6 above and below the icon, because
    // the text colour is used all over the window.
    const ImRect row(ImVec2(0, tool.Min.y - 6), ImVec2(2000, tool.Max.y + 6));
    const Rgb yellow = ANNOTATION_COLORS[3];
    const auto swatch = shape_bounds({yellow.r, yellow.g, yellow.b, 255}, row);
    ASSERT_TRUE(swatch);
    click_at(swatch->GetCenter());
    EXPECT_EQ(app->color_index, 3u);
    // The bounds cover the lines of all thickness cells together. A point 4 inside the right end
    // is thus in the last cell, index 2, and one 4 inside the left end in the first, index 0.
    const auto lines = shape_bounds(rgba8(ImGui::GetStyle().Colors[ImGuiCol_Text]), row);
    ASSERT_TRUE(lines);
    click_at(ImVec2(lines->Max.x - 4, lines->GetCenter().y));
    EXPECT_EQ(app->thickness_index, 2u);
    click_at(ImVec2(lines->Min.x + 4, lines->GetCenter().y));
    EXPECT_EQ(app->thickness_index, 0u);
    EXPECT_TRUE(app->pages[0].annotations.empty()) << "choosing changes no annotation";
}

TEST_F(ToolBarTest, UndoTakesTheLastAnnotationRemoveAllTakesEveryOne) {
    add_pages(1);
    app->annotate = true;
    // Each annotation starts at its own x, so the points tell which ones are left.
    for (float x : {0.1f, 0.2f, 0.3f})
        app->pages[0].annotations.push_back(
            {AnnotationKind::Rectangle, {{x, x}, {x + 0.1f, x}}, "", 0.005f, {}});
    // Reset so that the flag seen after the click comes from the undo and not from adding the
    // page.
    app->modified = false;
    app->selected_annotation = AnnotationRef{0, 0};
    frame();
    click_icon(icons::UNDO);
    ASSERT_EQ(app->pages[0].annotations.size(), 2u);
    EXPECT_EQ(app->pages[0].annotations[1].points[0].x, 0.2f) << "the last one drawn went";
    EXPECT_TRUE(app->modified);
    EXPECT_FALSE(app->selected_annotation);
    click_icon(icons::UNDO);
    click_icon(icons::UNDO);
    EXPECT_TRUE(app->pages[0].annotations.empty());
    EXPECT_FALSE(looks_enabled(icons::UNDO));
    // The waste bin is drawn twice: the first deletes pages, the second, occurrence 1, removes all
    // annotations.
    EXPECT_FALSE(icon(icons::WASTE_BIN, 1)->tint.a == 255) << "remove all is disabled too";

    app->pages[0].annotations.assign(2, {AnnotationKind::Pen, {{0.5f, 0.5f}}, "", 0.005f, {}});
    // Unlike undo, which clears the selected annotation, removing all leaves the field as it was,
    // although the annotation it names is gone.
    app->selected_annotation = AnnotationRef{0, 1};
    frame();
    click_text("Alle Kommentare entfernen");
    EXPECT_TRUE(app->pages[0].annotations.empty());
    EXPECT_EQ(app->selected_annotation, (AnnotationRef{0, 1})) << "the selection is left alone";
}

TEST_F(ToolBarTest, ThePasswordIsNeverDrawnNorStored) {
    app->details = true;
    frame();
    // The hint stands inside the empty field, so a click on it gives the field the input focus.
    click_text("Passwort (optional)");
    const std::string password = "Geheim-Wort-4711";
    harness.type_text(password);
    frame();
    frame();
    EXPECT_EQ(app->password, password);
    EXPECT_FALSE(text_rect("Passwort (optional)")) << "the hint goes once there is text";
    // The beginning of the password is looked for in every run, so a partly shown one is found
    // too.
    for (const std::string& run : drawn_texts())
        EXPECT_EQ(run.find("Geheim"), std::string::npos) << run;
    app->quality = PdfQuality::Small;  // a persisted change writes the file
    frame();
    // Shows first that the file was written at all; the check after it would also hold for an
    // empty file.
    EXPECT_NE(settings_text().find("quality=0"), std::string::npos);
    EXPECT_EQ(settings_text().find("Geheim"), std::string::npos);
}

TEST_F(ToolBarTest, IconsAreRasterisedOncePerSize) {
    add_pages(2);
    app->details = true;
    app->annotate = true;
    frame();
    frame();
    // The backend keeps weak references, so only textures that are still alive are counted.
    auto icon_textures = [&] {
        int count = 0;
        for (const auto& texture : harness.backend().textures_made)
            if (auto t = texture.lock(); t && t->name().starts_with("bytes://icon")) ++count;
        return count;
    };
    // Taken after the first frames, when the icons of this state have been made. Ten more rounds
    // of two frames must add none, or each frame would rasterise again.
    const int after_first_frames = icon_textures();
    EXPECT_GE(after_first_frames, 20);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(icon_textures(), after_first_frames);
    std::set<std::string> names;
    for (const auto& texture : harness.backend().textures_made) {
        if (auto t = texture.lock(); t && t->name().starts_with("bytes://icon")) {
            // The window's size and scale stay the same here, so a second texture of one name
            // means that an icon was not reused.
            EXPECT_TRUE(names.insert(t->name()).second) << t->name() << " made twice";
        }
    }
}

}  // namespace
