// Scanning as a user meets it: the demo scanner on the flatbed and from the feeder, the pages in
// the strip, and the document saved as one PDF through the save dialog.

#include <gtest/gtest.h>

#include "journey_fixture.h"
#include "pdf_checks.h"
#include "scan_alone.h"
#include "support/temp_dir.h"
#include "window_steps.h"

using namespace vyk;

class ScanJourney : public JourneyTest {};

TEST_F(ScanJourney, FlatbedAndFeederPagesSavedAsOnePdf) {
    const WallClock wall;
    TempDir out;
    ASSERT_TRUE(start_program({"--demo"}));
    // Room for the four cells of this journey in the strip.
    journey.x().resize(journey.window(), 1120, 1150);
    ASSERT_TRUE(wait_for_scanner(journey, "Demo-Scanner"));

    // One page from the flatbed at 100 dpi.
    ASSERT_TRUE(click_word(journey, "Details", top_panel));
    // Left over the button, the pointer brings up its hover text, which names the settings of
    // the row below ("Auflösung" among them) and covers part of the tool bar.
    ASSERT_TRUE(journey.wait_for_word("Papierformat", top_panel));
    ASSERT_TRUE(choose_in_combo(journey, "Auflösung", "100"));
    const auto first = scan_until(journey, 1);
    ASSERT_TRUE(first);
    report_figure("click_to_first_demo_page_s", first->count());
    if (const auto alone = demo_scan_alone_seconds())
        report_figure("click_to_first_demo_page_ratio", first->count() / *alone);

    // Three more from the feeder.
    ASSERT_TRUE(choose_in_combo(journey, "Quelle", "Einzug"));
    ASSERT_TRUE(scan_until(journey, 4));
    EXPECT_EQ(strip_count(journey), 4u);
    journey.keep(journey.shot(), "four-pages");

    // Saved under a name without extension: the file gets ".pdf".
    ASSERT_TRUE(save_with_ctrl_s(journey, out / "Akte", out / "Akte.pdf"));
    EXPECT_FALSE(std::filesystem::exists(out / "Akte"));
    EXPECT_TRUE(qpdf_check_clean(out / "Akte.pdf"));
    const auto pages = pdf_pages(out / "Akte.pdf");
    ASSERT_EQ(pages.size(), 4u);
    // A4 scanned at 100 dpi: 827 × 1169 pixels, so 595.4 × 841.7 points.
    for (const PdfPage& page : pages) {
        EXPECT_NEAR(page.width_pt, 827 / 100.0 * 72, 0.05);
        EXPECT_NEAR(page.height_pt, 1169 / 100.0 * 72, 0.05);
    }
    const auto images = pdf_images(out / "Akte.pdf");
    ASSERT_EQ(images.size(), 4u);
    for (const PdfImage& image : images) {
        EXPECT_EQ(image.width, 827);
        EXPECT_NEAR(image.x_ppi, 100, 1);
    }
}
