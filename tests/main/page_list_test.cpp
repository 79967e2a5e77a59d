/*
 * Runs the page list operations (adding image files, moving, deleting, undoing an annotation,
 * appending a scan) on an App held in memory and checks the state they leave behind. Each
 * operation edits the App it is given, so a test sets up pages, current page and selection flags,
 * makes the call and then reads the page order, the flags, `modified` and the status line. Image
 * files are written to a temporary directory first, because adding starts from paths. The status
 * texts depend on the global UI_LANGUAGE, so tests that compare German wording store 0 in it
 * before they act.
 */
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <thread>

#include "i18n/ui_language.h"
#include "main/app.h"
#include "main/page_list.h"
#include "straighten/thumbnail.h"
#include "support/image_files.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace vyk {

namespace {

// The page labels in page order: 1 to n for the document's own pages, 72 (their dpi) for the
// pages of added image files.
std::vector<int> order(const App& app) {
    // Telling added pages apart rests on dpi alone. An added picture gets 72 only while it is
    // narrow: 2480 pixels give about 300 dpi, so a wide picture would be taken for one of the
    // document's own pages and labelled with a page number.
    std::vector<int> labels;
    for (const Page& page : app.pages)
        labels.push_back(page.dpi == 72 ? 72 : test_page_number(page) + 1);
    return labels;
}

// Reads the raw flags in page order. Unlike selected_page_indices, it does not add the current
// page, so a test sees exactly which flags an operation set or cleared.
std::vector<std::size_t> selected(const App& app) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < app.pages.size(); ++i) {
        if (app.pages[i].selected) indices.push_back(i);
    }
    return indices;
}

class PageListTest : public testing::Test {
  protected:
    // The language is a process-wide value that another test may have changed, and the expected
    // messages below are the German ones.
    void SetUp() override { UI_LANGUAGE.store(0); }

    // Name and contents are independent, which lets a test give a file a misleading extension. A
    // second call with the same name in one test writes to the same path.
    std::filesystem::path file(const std::string& name, const Bytes& bytes) {
        const auto path = dir / name;
        write_file(path, bytes);
        return path;
    }
    // The height is fixed at 30, so the width serves as the mark by which a test recognises a
    // picture after it has become a page.
    std::filesystem::path png(const std::string& name, std::uint32_t width = 40) {
        return file(name, make_png(test_pattern(PixelFormat::Rgb8, width, 30)));
    }

    TempDir dir;
    RecordingUi ui;
};

// An empty list must return before anything is written: a message such as "0 added" would replace
// the old status, and setting `modified` would report a change that did not happen.
TEST_F(PageListTest, AnEmptyPathListChangesNothing) {
    App app = app_with_pages(2);
    app.status = {StatusKind::Info, "as before"};
    add_image_files(app, ui.context, {});
    EXPECT_EQ(app.pages.size(), 2u);
    EXPECT_EQ(app.status, (StatusLine{StatusKind::Info, "as before"}));
    EXPECT_FALSE(app.modified);
}

// One good and one bad file: the good one is inserted although the other fails, and the error
// message takes the place of the success message.
TEST_F(PageListTest, UnreadableFilesAreCountedAndTheOthersStayAdded) {
    App app = app_with_pages(3, 1);
    // This flag has to be cleared by the call. The new page takes index 2 and this one shifts to
    // 3, so the {2} expected below means the new page, not this one.
    app.pages[2].selected = true;
    app.selected_annotation = AnnotationRef{0, 0};
    const std::string text = "no picture\n";
    add_image_files(app, ui.context,
                    {png("page.png"), file("notes.txt", Bytes(text.begin(), text.end()))});
    ASSERT_EQ(app.pages.size(), 4u);
    EXPECT_EQ(app.current_page, 2u);
    EXPECT_EQ(selected(app), std::vector<std::size_t>{2});
    EXPECT_EQ(app.selection_anchor, 2u);
    EXPECT_EQ(app.pages[2].image->width, 40u);
    // The reference pointed to page 0, which did not move. Adding drops the annotation selection
    // whatever page it is on.
    EXPECT_EQ(app.selected_annotation, std::nullopt);
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(
        app.status,
        (StatusLine{StatusKind::Error,
                    "1 Datei(en) konnten nicht gelesen werden (nur Bilder werden unterstützt)."}));
}

// Seven paths go in and one page comes out: the JPEG loads despite its .png name. The GIF, the cut
// PNG, the oversized PNG, the empty file, the missing file and the directory make up the six
// failures.
TEST_F(PageListTest, ContentDecidesTheFormatAndBadFilesFail) {
    App app;
    const PageImage picture = test_pattern(PixelFormat::Rgb8, 48, 32);
    Bytes truncated = make_png(picture);
    truncated.resize(truncated.size() / 2);
    Bytes oversized = make_png(picture);
    // Byte 16 is the top byte of the big-endian width, after the 8-byte signature, the 4-byte
    // chunk length and the 4-byte chunk type. The original 48 is 0x30.
    oversized[16] = 0x7f;  // width 0x7f000030: the checksum no longer matches either
    add_image_files(
        app, ui.context,
        {file("jpeg.png", make_jpeg(picture, 90, TJSAMP_444)), file("a.gif", make_gif()),
         file("cut.png", truncated), file("huge.png", oversized), file("empty.bmp", {}),
         dir / "missing.png", dir.path()});
    ASSERT_EQ(app.pages.size(), 1u);
    EXPECT_EQ(app.pages[0].image->width, 48u);
    EXPECT_EQ(app.status.kind, StatusKind::Error);
    // Only the count is compared. The space after the digit keeps a number such as 60 from
    // passing.
    EXPECT_EQ(app.status.text.substr(0, 2), "6 ");
}

// The dpi is chosen so that the picture spans the width of an A4 page, with 72 as the lower limit.
// 2480 pixels over 8.27 inches give 299.88, while 400 pixels would give about 48 and 100 about 12,
// so both are raised to 72.
TEST_F(PageListTest, PicturesBecomeRgbPagesAsWideAsA4) {
    App app;
    add_image_files(app, ui.context,
                    {png("wide.png", 2480),
                     file("grey.png", make_png(test_pattern(PixelFormat::GrayAlpha16, 400, 30))),
                     file("rgba.tif", make_tiff(test_pattern(PixelFormat::Rgba8, 100, 30),
                                                TiffLayout::Strips))});
    ASSERT_EQ(app.pages.size(), 3u);
    EXPECT_NEAR(app.pages[0].dpi, 299.88f, 0.01f);
    EXPECT_EQ(app.pages[1].dpi, 72.0f);
    EXPECT_EQ(app.pages[2].dpi, 72.0f);
    for (const Page& page : app.pages) {
        // Alpha and 16-bit samples are gone by now, so what follows can count on three bytes per
        // pixel.
        EXPECT_EQ(page.image->format, PixelFormat::Rgb8);
        ASSERT_TRUE(page.thumbnail);
        EXPECT_EQ(page.thumbnail->name(), "thumb");
        // Adding creates the thumbnail only; the view texture is still unset.
        EXPECT_FALSE(page.view_texture);
        EXPECT_TRUE(page.annotations.empty());
    }
    // A grey picture gets its grey value in all three channels.
    const auto& grey = *app.pages[1].image;
    // The first three samples are red, green and blue of the top-left pixel.
    EXPECT_EQ(grey.samples[0], grey.samples[1]);
    EXPECT_EQ(grey.samples[1], grey.samples[2]);
    EXPECT_EQ(app.status, (StatusLine{StatusKind::Info, "3 Bild(er) hinzugefügt."}));
}

TEST_F(PageListTest, FilesLandInListOrderBehindTheCurrentPage) {
    // Without pages there is no current page to insert behind, so the files start at index 0. The
    // last one added becomes current, here index 2.
    App empty;
    add_image_files(empty, ui.context, {png("a.png", 10), png("b.png", 20), png("c.png", 30)});
    ASSERT_EQ(empty.pages.size(), 3u);
    EXPECT_EQ(empty.pages[0].image->width, 10u);
    EXPECT_EQ(empty.pages[2].image->width, 30u);
    EXPECT_EQ(empty.current_page, 2u);

    // With page index 1 current, the two files take indices 2 and 3 and the old pages 3 to 5 shift
    // back by two.
    App app = app_with_pages(5, 1);
    add_image_files(app, ui.context, {png("a.png"), png("b.png")});
    EXPECT_EQ(order(app), (std::vector<int>{1, 2, 72, 72, 3, 4, 5}));
    EXPECT_EQ(app.current_page, 3u);
}

// More files than cores, decoded at once: every page still lands in list order with its own
// thumbnail, and the unreadable ones among them are all counted.
TEST_F(PageListTest, ManyFilesDecodedAtOnceKeepTheirOrder) {
    const std::string text = "no picture\n";
    // hardware_concurrency may return 0, so at least two cores are assumed. That gives 7 files at
    // the least and 25 with eight cores.
    const std::size_t count = 3 * std::max(2u, std::thread::hardware_concurrency()) + 1;
    std::vector<std::filesystem::path> paths;
    std::vector<std::uint32_t> widths;
    for (std::size_t i = 0; i < count; ++i) {
        // Every fifth file, starting at index 2, is plain text. Failures therefore fall between
        // good files, and a result stored by file index without closing the gaps would shift the
        // pages after it.
        if (i % 5 == 2) {
            paths.push_back(
                file("notes" + std::to_string(i) + ".txt", Bytes(text.begin(), text.end())));
            continue;
        }
        // Each width occurs once, so a page in the wrong place is noticed. The list skips the text
        // files and so holds the expected pages in order.
        widths.push_back(std::uint32_t(40 + i));
        paths.push_back(png("page" + std::to_string(i) + ".png", widths.back()));
    }
    App app = app_with_pages(2, 0);
    add_image_files(app, ui.context, paths);

    ASSERT_EQ(app.pages.size(), 2 + widths.size());
    for (std::size_t k = 0; k < widths.size(); ++k) {
        // Page 0 was current and stays in front, so the k-th readable file is at 1 + k.
        const Page& page = app.pages[1 + k];
        ASSERT_EQ(page.image->width, widths[k]) << k;
        // The expected size comes from the page's own image, which exposes a thumbnail made from
        // another file.
        const ThumbnailSize size = thumbnail_size(page.image->width, page.image->height);
        EXPECT_EQ(page.thumbnail->width(), size.width) << k;
        EXPECT_EQ(page.thumbnail->height(), size.height) << k;
    }
    EXPECT_EQ(order(app).back(), 2);
    // The last added page has index 1 + (n - 1) = n for n readable files. With 7 files, one is
    // text, n is 6 and the old second page ends up at 7.
    EXPECT_EQ(app.current_page, widths.size());
    EXPECT_EQ(selected(app), std::vector<std::size_t>{widths.size()});
    const std::size_t failed = count - widths.size();
    EXPECT_EQ(app.status,
              (StatusLine{StatusKind::Error,
                          std::to_string(failed) +
                              " Datei(en) konnten nicht gelesen werden (nur Bilder werden "
                              "unterstützt)."}));
}

// The result joins the flagged pages with the current one, in ascending order and without
// duplicates. With no pages it is empty, even though current_page still holds a number.
TEST(SelectedPageIndices, TheSelectionAndTheCurrentPage) {
    App app = app_with_pages(5, 2);
    EXPECT_EQ(selected_page_indices(app), std::vector<std::size_t>{2});
    app.pages[0].selected = app.pages[4].selected = true;
    EXPECT_EQ(selected_page_indices(app), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_TRUE(selected_page_indices(App{}).empty());
}

// `true` moves towards the front. The targets are B, D and E: B changes places with A, and the
// neighbours D and E both pass C, keeping their order. The current page follows D from index 3 to
// 2.
TEST(MoveSelectedPages, TargetsMoveOnePlaceAndRunsMoveAsABlock) {
    App app = app_with_pages(5, 3);  // A B C D E, D current
    app.pages[1].selected = app.pages[4].selected = true;
    app.selected_annotation = AnnotationRef{1, 0};
    move_selected_pages(app, true);
    EXPECT_EQ(order(app), (std::vector<int>{2, 1, 4, 5, 3}));  // B A D E C
    EXPECT_EQ(app.current_page, 2u);
    EXPECT_EQ(selected(app), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_TRUE(app.modified);
    EXPECT_EQ(app.selected_annotation, (AnnotationRef{1, 0}));  // left as it was

    App down = app_with_pages(3, 1);  // A B C, A selected, B current
    down.pages[0].selected = true;
    // Moving back, A and B form one run, so C jumps over both to the front. B stays current and
    // goes from index 1 to 2.
    move_selected_pages(down, false);
    EXPECT_EQ(order(down), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(down.current_page, 2u);
}

// Page 0 has nowhere to go, so the order and the selection stay. A list without pages must not be
// marked as modified either.
TEST(MoveSelectedPages, ARunAtTheEdgeStays) {
    App app = app_with_pages(3, 0);
    move_selected_pages(app, true);
    EXPECT_EQ(order(app), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(selected(app), std::vector<std::size_t>{0});
    App none;
    move_selected_pages(none, false);
    EXPECT_FALSE(none.modified);
}

// The new current index is that of the first deleted page, limited to the last page left. Deleting
// index 4 of five leaves indices 0 to 3, so 3 becomes current.
TEST(DeleteSelectedPages, ThePageAfterTheFirstDeletedOneBecomesCurrent) {
    UI_LANGUAGE.store(0);
    App last = app_with_pages(5, 4);
    delete_selected_pages(last);
    EXPECT_EQ(order(last), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(last.current_page, 3u);
    EXPECT_EQ(selected(last), std::vector<std::size_t>{3});
    EXPECT_EQ(last.status, (StatusLine{StatusKind::Info, "Seite gelöscht."}));

    // Indices 1 and 3 go. Index 1 then holds the old third page, which becomes current and also
    // the anchor for the next range selection.
    App two = app_with_pages(5, 1);
    two.pages[3].selected = true;
    two.selected_annotation = AnnotationRef{2, 0};
    delete_selected_pages(two);
    EXPECT_EQ(order(two), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(two.current_page, 1u);
    EXPECT_EQ(two.selection_anchor, 1u);
    // The annotation's page survived but moved from index 2 to 1, so keeping the reference would
    // make it point to a different page.
    EXPECT_EQ(two.selected_annotation, std::nullopt);
    EXPECT_EQ(two.status, (StatusLine{StatusKind::Info, "2 Seiten gelöscht."}));
    EXPECT_TRUE(two.modified);
}

TEST(DeleteSelectedPages, DeletingEveryPageLeavesAnEmptyDocument) {
    UI_LANGUAGE.store(0);
    App app = app_with_pages(3, 2);
    for (Page& page : app.pages)
        page.selected = true;
    delete_selected_pages(app);
    EXPECT_TRUE(app.pages.empty());
    EXPECT_EQ(app.current_page, 0u);
    EXPECT_EQ(app.status.text, "3 Seiten gelöscht.");
    // With nothing to delete, neither the status nor `modified` may change.
    App none;
    delete_selected_pages(none);
    EXPECT_FALSE(none.modified);
    EXPECT_TRUE(none.status.text.empty());
}

// The same undo for Ctrl+Z and the annotation tool bar's button.
TEST(UndoLastAnnotation, TheCurrentPagesNewestGoesAndTheSelectionWithIt) {
    App app = app_with_pages(3, 1);
    const Annotation first = app.pages[1].annotations.front();
    Annotation arrow;
    arrow.kind = AnnotationKind::Arrow;
    arrow.points = {{0, 0}, {1, 1}};
    app.pages[1].annotations.push_back(arrow);
    app.selected_annotation = AnnotationRef{1, 0};
    undo_last_annotation(app);
    EXPECT_EQ(app.pages[1].annotations, std::vector<Annotation>{first});
    EXPECT_EQ(app.pages[0].annotations.size(), 1u);
    EXPECT_FALSE(app.selected_annotation);
    EXPECT_TRUE(app.modified);

    // With nothing left to undo, and without pages, only the selection goes.
    app.pages[1].annotations.clear();
    // The first undo set this flag, so it is reset to show that an undo without effect leaves it
    // alone.
    app.modified = false;
    // Page 0 still has an annotation and it is selected, but page 1 is current. Undo must not fall
    // back to another page.
    app.selected_annotation = AnnotationRef{0, 0};
    undo_last_annotation(app);
    EXPECT_EQ(app.pages[0].annotations.size(), 1u);
    EXPECT_FALSE(app.selected_annotation);
    EXPECT_FALSE(app.modified);
    App none;
    none.selected_annotation = AnnotationRef{0, 0};
    undo_last_annotation(none);
    EXPECT_FALSE(none.selected_annotation);
    EXPECT_FALSE(none.modified);
}

// A scan goes behind the last page, not behind the current one as added files do: with page 0 of
// two current, it lands at index 2.
TEST(AppendPage, AScannedPageGoesToTheEndAndBecomesCurrent) {
    RecordingUi ui;
    App app = app_with_pages(2, 0);
    app.pages[0].selected = true;
    app.selected_annotation = AnnotationRef{0, 0};
    append_page(app, ui.context, {test_pattern(PixelFormat::Gray8, 50, 70), 300});
    ASSERT_EQ(app.pages.size(), 3u);
    EXPECT_EQ(app.pages[2].dpi, 300.0f);
    EXPECT_EQ(app.pages[2].image->format, PixelFormat::Gray8);  // kept as scanned
    // The longer side is scaled to 260, and at 50 x 70 that is the height.
    EXPECT_EQ(app.pages[2].thumbnail->height(), 260u);
    EXPECT_EQ(app.current_page, 2u);
    EXPECT_EQ(app.selection_anchor, 2u);
    EXPECT_EQ(selected(app), std::vector<std::size_t>{2});
    EXPECT_EQ(app.selected_annotation, std::nullopt);
    EXPECT_TRUE(app.modified);
    // Appending writes no message of its own.
    EXPECT_TRUE(app.status.text.empty());
}

}  // namespace

}  // namespace vyk
