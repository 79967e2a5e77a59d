/*
 * Puts messages into the application's own channel, as its worker threads would, and checks what
 * apply_job_messages makes of them: the scanner list, the pages, the status line and the flags for
 * running jobs. The same call also decides whether a request to close the window is held back, so
 * tests without any message use it too. Results of straightening find their page through the
 * pointer to its image, which is why add_page returns that pointer. The MapAnnotations tests need
 * no application and check how points and line widths move with a straightened page.
 */
#include "main/job_messages.h"

#include <gtest/gtest.h>

#include <cmath>

#include "i18n/ui_language.h"
#include "main/app.h"
#include "main/page_list.h"
#include "main/straighten_job.h"
#include "straighten/straighten.h"
#include "support/recording_backend.h"
#include "support/test_pages.h"

namespace vyk {

namespace {

// An application record with its channel, in German, the way the frames see it.
struct JobMessages : ::testing::Test {
    // UI_LANGUAGE is global, so it is set for each test and not taken as another one left it. Both
    // ends of the channel go into the application, which lets a test play the worker.
    JobMessages() {
        UI_LANGUAGE = 0;
        auto [sender, receiver] = make_channel<AppMessage>();
        app.message_tx = sender;
        app.message_rx = receiver;
    }

    // One message and one frame: the message is applied before this returns, so a test can look at
    // the result at once.
    void apply(AppMessage message) {
        app.message_tx.send(std::move(message));
        apply_job_messages(app, ui.context);
    }

    StatusLine info(std::string text) const { return {StatusKind::Info, std::move(text)}; }
    StatusLine error(std::string text) const { return {StatusKind::Error, std::move(text)}; }

    SharedImage add_page(std::uint32_t width = 40, std::uint32_t height = 60) {
        PageImage image{PixelFormat::Gray8, width, height,
                        std::vector<std::uint8_t>(std::size_t(width) * height, 200)};
        append_page(app, ui.context, ScannedPage{std::move(image), 300});
        // Returns the page's own shared image. A copy with the same pixels would not do, because
        // results are matched by pointer.
        return app.pages.back().image;
    }

    RecordingUi ui;
    App app;
};

std::vector<ScannerDevice> devices(std::initializer_list<const char*> ids) {
    std::vector<ScannerDevice> list;
    for (const char* id : ids)
        list.push_back({id, std::string("Scanner ") + id});
    return list;
}

// A result that turned the page but cut nothing off: the crop is the full source size.
StraightenResult rotated_result(const PageImage& source) {
    StraightenResult result;
    // Rgb8 takes three bytes a pixel, so the source must have one: a 40 × 60 Gray8 page of 2400
    // bytes gives 7200.
    result.image = PageImage{PixelFormat::Rgb8, source.width, source.height,
                             std::vector<std::uint8_t>(source.byte_count() * 3, 90)};
    result.source_width = static_cast<float>(source.width);
    result.source_height = static_cast<float>(source.height);
    result.angle_rad = 0.05f;
    result.crop_width = result.source_width;
    result.crop_height = result.source_height;
    return result;
}

Annotation annotation(AnnotationKind kind, std::vector<Point> points, float width = 0.005f) {
    Annotation result;
    result.kind = kind;
    result.points = std::move(points);
    result.width = width;
    return result;
}

}  // namespace

TEST_F(JobMessages, ScannerListKeepsTheSelectedScannerById) {
    apply(ScannersFound{devices({"a", "b", "c"})});
    EXPECT_FALSE(app.searching_scanners);
    EXPECT_EQ(app.selected_scanner, 0u);
    EXPECT_EQ(app.status, info("Bereit. Dokument einlegen und „Scannen“ wählen."));

    app.selected_scanner = 1;  // "b"
    // "b" moves from index 1 to 2 and the selection follows it. In the next list it is missing,
    // and the selection falls back to the first device.
    apply(ScannersFound{devices({"c", "d", "b"})});
    EXPECT_EQ(app.selected_scanner, 2u);
    apply(ScannersFound{devices({"x", "y"})});
    EXPECT_EQ(app.selected_scanner, 0u);

    // An index left over from a longer list selects the first device.
    app.selected_scanner = 7;
    // "y" is the last device of both lists, at index 1. Bringing the 7 down to the last valid
    // index would select it; the expected 0 shows that a stale index counts as no selection.
    apply(ScannersFound{devices({"p", "y"})});
    EXPECT_EQ(app.selected_scanner, 0u);
}

TEST_F(JobMessages, ScannerErrorsAndEmptyListsShowInRed) {
    apply(ScannersFound{devices({"a", "b"})});
    app.selected_scanner = 1;
    apply(ScannersFound{std::unexpected("WIA ist nicht verfügbar")});
    EXPECT_TRUE(app.scanners.empty());
    EXPECT_EQ(app.selected_scanner, 1u);  // left as it was; readers check it against the list
    EXPECT_EQ(app.status, error("WIA ist nicht verfügbar"));

    app.searching_scanners = true;
    // An empty list is a successful search, yet it is shown as an error with advice, and it ends
    // the search like any other answer.
    apply(ScannersFound{devices({})});
    EXPECT_FALSE(app.searching_scanners);
    EXPECT_EQ(app.status,
              error("Kein Scanner gefunden. Bitte Scanner einschalten und „Neu suchen“ wählen."));
}

TEST_F(JobMessages, ScannedPagesCountTheDocumentThenTheRunIsSummed) {
    app.scanning = true;
    for (std::size_t n = 1; n <= 3; ++n) {
        apply(PageScanned{ScannedPage{
            PageImage{PixelFormat::Gray8, 10, 10, std::vector<std::uint8_t>(100, 50)}, 200}});
        EXPECT_EQ(app.pages.size(), n);
        // The number is that of pages in the document so far, and the newest page becomes the
        // current one, index 2 after the third.
        EXPECT_EQ(app.status, info("Seite " + std::to_string(n) + " gescannt."));
    }
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(app.current_page, 2u);
    // Delivered pages do not end the run; that takes ScanFinished, whose own summary supplies the
    // total.
    EXPECT_TRUE(app.scanning);
    apply(ScanFinished{{.pages = 3}});
    EXPECT_FALSE(app.scanning);
    EXPECT_EQ(app.status, info("3 Seiten gescannt. Weitere Seite scannen oder als PDF sichern."));
}

TEST_F(JobMessages, ScanSummaries) {
    struct Case {
        ScanSummary summary;
        StatusLine status;
    };
    // The order of precedence: a cancelled run says only that, even with an unreadable page; next
    // come unreadable pages, in red; then the plain total. Only 1 takes the singular, so 0 reads
    // "0 Seiten".
    const Case cases[] = {
        {{.pages = 2, .unreadable = 1, .cancelled = true}, info("Scannen abgebrochen.")},
        {{.pages = 2, .unreadable = 1},
         error("1 Seite(n) konnten nicht gelesen werden und wurden übersprungen; 2 Seite(n) "
               "übernommen.")},
        {{.pages = 1}, info("1 Seite gescannt. Weitere Seite scannen oder als PDF sichern.")},
        {{.pages = 0}, info("0 Seiten gescannt. Weitere Seite scannen oder als PDF sichern.")},
        {{.pages = 12}, info("12 Seiten gescannt. Weitere Seite scannen oder als PDF sichern.")},
    };
    for (const Case& c : cases) {
        // Set again for each case, so that the false below comes from this message and not from
        // the one before.
        app.scanning = true;
        apply(ScanFinished{c.summary});
        EXPECT_FALSE(app.scanning);
        EXPECT_EQ(app.status, c.status);
    }
}

TEST_F(JobMessages, ScanFailureKeepsTheDeliveredPages) {
    add_page();
    app.scanning = true;
    apply(ScanFailed{"Der Scanner ist nicht bereit."});
    EXPECT_FALSE(app.scanning);
    EXPECT_EQ(app.status, error("Der Scanner ist nicht bereit."));
    EXPECT_EQ(app.pages.size(), 1u);
    // A run may report a second error: it replaces the status again.
    apply(ScanFailed{"Papierstau"});
    EXPECT_EQ(app.status, error("Papierstau"));
}

TEST_F(JobMessages, SaveResults) {
    add_page();
    // Starts as if nothing were unsaved, to show that a failed save marks the document as modified
    // again.
    app.modified = false;
    app.saving = true;
    apply(PdfSaved{std::unexpected("Zugriff verweigert (os error 5)")});
    EXPECT_FALSE(app.saving);
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(app.status,
              error("PDF konnte nicht gespeichert werden: Zugriff verweigert (os error 5)"));
    EXPECT_FALSE(app.last_saved_path.has_value());

    app.saving = true;
    // A file saved without text recognition is still saved: its path is remembered, though the
    // status is red to show the reason. The status names the file without its folder.
    apply(PdfSaved{SavedPdf{"/tmp/out/Scan 2026.pdf", std::string("kein OCR")}});
    EXPECT_FALSE(app.saving);
    EXPECT_EQ(app.status, error("Gesichert: Scan 2026.pdf (ohne Texterkennung: kein OCR)"));
    EXPECT_EQ(app.last_saved_path, std::filesystem::path("/tmp/out/Scan 2026.pdf"));

    apply(PdfSaved{SavedPdf{"/tmp/Brief.pdf", std::nullopt}});
    EXPECT_EQ(app.status, info("Gesichert: Brief.pdf"));
    EXPECT_EQ(app.last_saved_path, std::filesystem::path("/tmp/Brief.pdf"));
}

TEST(FileNameText, ReplacesWhatIsNotUnicode) {
    EXPECT_EQ(file_name_text(std::filesystem::path(u8"/a/b/Brief März.pdf")), "Brief März.pdf");
    // A path that ends in a slash has an empty file name, and so an empty text.
    EXPECT_EQ(file_name_text("/a/b/"), "");
#ifdef _WIN32
    // Windows names are UTF-16 units: an unpaired surrogate is what is not Unicode there.
    EXPECT_EQ(file_name_text(std::wstring(L"x\xD800y\xDFFF.pdf")), "x\uFFFDy\uFFFD.pdf");
    EXPECT_EQ(file_name_text(std::wstring(L"\xD83D\xDE00z")), "\U0001F600z");  // a pair
#else
    // FF can never occur in UTF-8, and C3 needs a second byte but meets the full stop. Each
    // becomes one replacement mark, and the characters after them are kept.
    EXPECT_EQ(file_name_text(std::string("x\xFFy\xC3.pdf")), "x\uFFFDy\uFFFD.pdf");
    // E2 82 is a valid beginning of a three-byte sequence, so the two bytes together become a
    // single mark.
    EXPECT_EQ(file_name_text(std::string("\xE2\x82z")), "\uFFFDz");  // cut-off sequence
    // A0 may not follow ED, so here no two bytes belong together and each gets a mark of its own.
    EXPECT_EQ(file_name_text(std::string("\xED\xA0\x80")), "\uFFFD\uFFFD\uFFFD");  // surrogate
#endif
}

TEST_F(JobMessages, StraightenRunReportsWhenTheLastResultArrives) {
    // Both orders are tried because the last result may be the one that changed nothing: the
    // summary must come from the count over the run, not from the message that ends it.
    for (bool rotated_first : {true, false}) {
        SCOPED_TRACE(rotated_first ? "rotated result first" : "absent result first");
        app.pages.clear();
        const SharedImage first = add_page(), second = add_page();
        app.modified = false;
        app.straightened_count = 0;
        app.straighten_pending = 2;
        app.status = info("vorher");
        const auto rotated = PageStraightened{rotated_result(*first), first};
        const auto absent = PageStraightened{std::nullopt, second};
        apply(rotated_first ? rotated : absent);
        EXPECT_EQ(app.straighten_pending, 1u);
        // While results are still due, the old status stays.
        EXPECT_EQ(app.status, info("vorher"));
        apply(rotated_first ? absent : rotated);
        EXPECT_EQ(app.straighten_pending, 0u);
        EXPECT_EQ(app.status, info("Seite begradigt."));
        EXPECT_TRUE(app.modified);
        EXPECT_NE(app.pages[0].image, first);
        EXPECT_EQ(app.pages[0].image->format, PixelFormat::Rgb8);
        EXPECT_EQ(app.pages[1].image, second);
    }
}

TEST_F(JobMessages, StraightenedImageReplacesItsPageOnly) {
    const SharedImage first = add_page(), second = add_page();
    // Gives the page all that depends on its old pixels: a view texture, an annotation and a
    // selection pointing at that annotation.
    app.pages[1].view_texture = ui.context.load_texture("page", *second);
    app.pages[1].annotations.push_back(annotation(AnnotationKind::Pen, {{0.5f, 0.5f}}));
    app.selected_annotation = AnnotationRef{1, 0};
    const UiTexture old_thumbnail = app.pages[1].thumbnail;
    // A result for an image with the same pixels but another pointer belongs to no page.
    app.straighten_pending = 3;
    apply(PageStraightened{rotated_result(*second), std::make_shared<const PageImage>(*second)});
    EXPECT_EQ(app.pages[1].image, second);
    // The stray result is not counted as a straightened page, but it does use up one of the three
    // pending ones.
    EXPECT_EQ(app.straightened_count, 0u);

    apply(PageStraightened{rotated_result(*second), second});
    const Page& page = app.pages[1];
    EXPECT_NE(page.image, second);
    EXPECT_NE(page.thumbnail, old_thumbnail);
    EXPECT_EQ(page.thumbnail->name(), "thumb");
    // The texture shows the old image, so it is dropped; the thumbnail is replaced at once.
    EXPECT_FALSE(page.view_texture.has_value());
    // The resolution added with the page survives the exchange of its image.
    EXPECT_EQ(page.dpi, 300.0f);
    EXPECT_FALSE(app.selected_annotation.has_value());
    EXPECT_EQ(app.pages[0].image, first);
    EXPECT_EQ(app.straightened_count, 1u);

    // The last result comes for a page deleted meanwhile: dropped, but the run ends.
    const SharedImage deleted = std::make_shared<const PageImage>(*first);
    apply(PageStraightened{rotated_result(*deleted), deleted});
    EXPECT_EQ(app.straighten_pending, 0u);
    // Singular: the result for the deleted page ended the run without adding to the count of 1.
    EXPECT_EQ(app.status, info("Seite begradigt."));

    // A result that arrives with nothing pending keeps the count at zero.
    apply(PageStraightened{std::nullopt, first});
    EXPECT_EQ(app.straighten_pending, 0u);
}

TEST_F(JobMessages, StraightenSummaryCountsTheChangedPages) {
    std::vector<SharedImage> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(add_page());
    app.straighten_pending = 3;
    for (const SharedImage& image : images)
        apply(PageStraightened{rotated_result(*image), image});
    EXPECT_EQ(app.status, info("3 Seiten begradigt."));

    app.straightened_count = 0;
    app.straighten_pending = 1;
    apply(PageStraightened{std::nullopt, app.pages[0].image});
    EXPECT_EQ(app.status, info("Keine Seite musste korrigiert werden."));

    // Texts are translated when the message is applied.
    UI_LANGUAGE = 1;
    app.straighten_pending = 2;
    for (int i = 0; i < 2; ++i) {
        // Read afresh from the page, as the first run replaced the images and the pointers in
        // `images` no longer match any page.
        const SharedImage image = app.pages[i].image;
        apply(PageStraightened{rotated_result(*image), image});
    }
    EXPECT_EQ(app.status, info("2 pages straightened."));
    // Back to German, since the value outlives this test.
    UI_LANGUAGE = 0;
}

// The crop starts at (100, 150) and is 200 × 300 of 400 × 600. The text at (0.5, 0.375) is pixel
// (200, 225), which is (100, 75) within the crop and so (0.5, 0.25) of the new page.
TEST(MapAnnotations, MiddleHalfCropStretchesToThePage) {
    StraightenResult crop;
    crop.source_width = 400;
    crop.source_height = 600;
    crop.crop_x = 100;
    crop.crop_y = 150;
    crop.crop_width = 200;
    crop.crop_height = 300;
    std::vector<Annotation> annotations{
        annotation(AnnotationKind::Rectangle, {{0.1f, 0.1f}, {0.9f, 0.9f}}, 0.005f),
        annotation(AnnotationKind::Text, {{0.5f, 0.375f}}, 0.032f),
        annotation(AnnotationKind::Redaction, {{0.3f, 0.3f}, {0.4f, 0.7f}}, 0)};
    map_annotations(annotations, crop);
    // The corner 0.1 is pixel 40, left of the crop: (40 - 100) / 200 = -0.3, which is held at 0.
    // The corner 0.9 gives 1.3, held at 1.
    EXPECT_EQ(annotations[0].points, (std::vector<Point>{{0, 0}, {1, 1}}));
    // Widths are fractions of the page width, so they grow by 400 / 200 = 2 to look the same on
    // the cropped page; a width of 0 stays 0.
    EXPECT_FLOAT_EQ(annotations[0].width, 0.01f);
    EXPECT_EQ(annotations[1].points, (std::vector<Point>{{0.5f, 0.25f}}));
    EXPECT_FLOAT_EQ(annotations[1].width, 0.064f);
    EXPECT_EQ(annotations[2].width, 0.0f);
    EXPECT_NEAR(annotations[2].points[0].x, 0.1f, 1e-6f);
    EXPECT_NEAR(annotations[2].points[1].y, 0.9f, 1e-6f);
}

TEST(MapAnnotations, RotationTurnsAboutTheImageCentre) {
    StraightenResult turn;
    turn.source_width = 100;
    turn.source_height = 100;
    turn.angle_rad = 1.5707964f;  // a quarter turn, to make the direction plain
    turn.crop_width = 100;
    turn.crop_height = 100;
    std::vector<Annotation> annotations{
        annotation(AnnotationKind::Arrow, {{0.5f, 0.5f}, {0.75f, 0.5f}}, 0.01f)};
    map_annotations(annotations, turn);
    EXPECT_NEAR(annotations[0].points[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(annotations[0].points[0].y, 0.5f, 1e-6f);
    // The point lies 25 pixels to the right of the centre (50, 50). The quarter turn takes it from
    // the x axis towards the y axis, to (50, 75).
    EXPECT_NEAR(annotations[0].points[1].x, 0.5f, 1e-6f);
    EXPECT_NEAR(annotations[0].points[1].y, 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ(annotations[0].width, 0.01f);
}

// An annotation placed on a word of a skewed sheet still lies on that word after the page has
// been straightened and cropped.
TEST(MapAnnotations, FollowsThePageContent) {
    const PageImage page = render_test_page({.width = 800,
                                             .height = 1131,
                                             .angle_deg = 3.5f,
                                             .format = PixelFormat::Gray8,
                                             .paper_edge = 0.035f});
    const auto result = straighten_page(page);
    ASSERT_TRUE(result.has_value());
    // Without both a crop and a turn, the search for ink below would prove little about either.
    ASSERT_TRUE(result->cropped);
    ASSERT_NE(result->angle_rad, 0.0f);
    // Ink pixels whose whole 5 × 5 neighbourhood is ink: inside a word.
    const auto ink = [](const PageImage& image, std::uint32_t x, std::uint32_t y) {
        // Reads the first channel of each pixel, which works for grey and colour images alike.
        const std::uint32_t step = channel_count(image.format);
        // The coordinates are unsigned: x and y must be at least 2, or the subtraction wraps
        // round. The scan below starts at 150 and 200.
        for (std::uint32_t v = y - 2; v <= y + 2; ++v)
            for (std::uint32_t u = x - 2; u <= x + 2; ++u)
                if (image.samples[(std::size_t(v) * image.width + u) * step] > 100) return false;
        return true;
    };
    int checked = 0;
    // At most one mark is taken from a row, through the break below, and rows lie 37 pixels apart,
    // so that the marks spread down the page.
    for (std::uint32_t y = 200; y < 1000 && checked < 20; y += 37) {
        for (std::uint32_t x = 150; x < 650; x += 23) {
            if (!ink(page, x, y)) continue;
            std::vector<Annotation> mark{
                annotation(AnnotationKind::Text, {{(x + 0.5f) / 800, (y + 0.5f) / 1131}})};
            map_annotations(mark, *result);
            const Point p = mark[0].points[0];
            const auto u = static_cast<std::uint32_t>(p.x * result->image.width);
            const auto v = static_cast<std::uint32_t>(p.y * result->image.height);
            // A point that fell outside the crop would be held at 0; this keeps such a point from
            // being tested at the page's edge.
            ASSERT_GT(u, 2u);
            ASSERT_GT(v, 2u);
            // The ink around the chosen pixel leaves room for a small shift from rounding and
            // resampling.
            EXPECT_LT(result->image.samples[(std::size_t(v) * result->image.width + u) * 3], 100)
                << "at " << x << ", " << y;
            ++checked;
            break;
        }
    }
    // Makes sure that the loop found enough ink, as it would pass without checking anything on an
    // empty page.
    EXPECT_GE(checked, 10);
}

TEST_F(JobMessages, CloseGuard) {
    struct Case {
        const char* name;
        bool request, screenshot, confirmed, modified, pages, stays_open;
    };
    // The first case meets every condition for asking. Each of the others changes exactly one of
    // them, and that alone lets the window close.
    const Case cases[] = {
        {"unsaved pages", true, false, false, true, true, true},
        {"no close request", false, false, false, true, true, false},
        {"pages saved", true, false, false, false, true, false},
        {"screenshot mode", true, true, false, true, true, false},
        {"discard confirmed", true, false, true, true, true, false},
        {"no pages", true, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.pages.clear();
        if (c.pages) add_page();
        // Set after add_page, so that the value of the case stands whatever adding a page does to
        // the flag.
        app.modified = c.modified;
        app.close_confirmed = c.confirmed;
        app.confirm_close = false;
        app.screenshot = c.screenshot ? std::optional(ScreenshotRequest{"shot.png"}) : std::nullopt;
        ui.backend->close_request = c.request;
        ui.backend->cancel_close_commands = 0;
        // No message is waiting here: the close request is looked at even when the channel is
        // empty.
        apply_job_messages(app, ui.context);
        EXPECT_EQ(app.confirm_close, c.stays_open);
        EXPECT_EQ(ui.backend->cancel_close_commands, c.stays_open ? 1 : 0);
    }
}

TEST_F(JobMessages, FailedSaveMakesTheNextCloseAsk) {
    add_page();
    app.modified = false;
    app.saving = true;
    ui.backend->close_request = true;
    // The failure and the close request meet in one frame. The message must be applied first,
    // because it sets the modified flag without which the window would close and lose the page.
    apply(PdfSaved{std::unexpected("Datenträger voll")});
    EXPECT_TRUE(app.confirm_close);
    EXPECT_EQ(ui.backend->cancel_close_commands, 1);
}

// Messages of several workers arrive in one frame: all are applied, in the order sent.
TEST_F(JobMessages, AppliesEveryWaitingMessageInOrder) {
    app.message_tx.send(ScannersFound{devices({"a"})});
    app.message_tx.send(ScanFailed{"erst"});
    app.message_tx.send(ScanFailed{"dann"});
    apply_job_messages(app, ui.context);
    EXPECT_EQ(app.scanners.size(), 1u);
    EXPECT_EQ(app.status, error("dann"));
    // One call empties the channel; the status shows the later of the two failures.
    EXPECT_FALSE(app.message_rx.try_receive().has_value());
}

}  // namespace vyk
