// Files in folders deeper than Windows' 260 characters, which the machine does not enable by
// default: a picture added (dropped on the window or chosen in the open dialog, which both hand
// the path to the page list) and the PDF saved next to it.

#include <gtest/gtest.h>

#include <filesystem>

#include "main/page_list.h"
#include "main/save.h"
#include "platform/long_path.h"
#include "platform/whole_file.h"
#include "raster/codecs.h"
#include "support/recording_backend.h"
#include "support/temp_dir.h"
#include "support/test_app.h"

namespace vyk {

namespace fs = std::filesystem;

TEST(LongPaths, APictureAddedAndItsPdfSavedInAFolderOfThreeHundredCharacters) {
    TempDir temp;
    fs::path folder = temp.path();
    while (folder.native().size() < 290)
        folder /= L"Ordner mit einem langen Namen – Übersicht";
    const fs::path picture = folder / L"Seite 1.png";
    ASSERT_GE(picture.native().size(), 300u);
    ASSERT_TRUE(fs::create_directories(platform::long_path(folder)));
    ASSERT_TRUE(write_png_file(*gray_image(120), picture, PngCompression::Stored));

    RecordingUi ui;
    App app = app_with_pages(0);
    add_image_files(app, ui.context, {picture});
    ASSERT_EQ(app.pages.size(), 1u) << app.status.text;

    start_save_to(app, folder / L"Bericht");
    PdfSaved saved = wait_for_save(app);
    ASSERT_TRUE(saved.result.has_value()) << saved.result.error();
    EXPECT_EQ(saved.result->path, folder / L"Bericht.pdf");
    auto pdf = platform::read_whole_file(saved.result->path, 1 << 24);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(std::string(pdf->begin(), pdf->begin() + 5), "%PDF-");
}

}  // namespace vyk
