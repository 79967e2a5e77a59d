// A real scanner as a user meets it: SANE's test backend in the scanner combo, a feeder scan in
// greyscale at 150 dpi, and a cancel during a slow scan that keeps the pages delivered.

#include <gtest/gtest.h>

#include "journey_fixture.h"
#include "scan_alone.h"
#include "support/temp_dir.h"
#include "window_steps.h"

using namespace vyk;

class SaneJourney : public JourneyTest {};

TEST_F(SaneJourney, FeederScanAndCancel) {
    const WallClock wall;
    ASSERT_TRUE(start_program({}, sane_test_backend(journey.home() / "sane")));
    ASSERT_TRUE(wait_for_scanner(journey, "Noname"));

    ASSERT_TRUE(click_word(journey, "Details", top_panel));
    ASSERT_TRUE(choose_in_combo(journey, "Quelle", "Einzug"));
    ASSERT_TRUE(choose_in_combo(journey, "Farbe", "Graustufen"));
    ASSERT_TRUE(choose_in_combo(journey, "Auflösung", "150"));
    const auto first = scan_until(journey, 1);
    ASSERT_TRUE(first);
    report_figure("click_to_first_sane_page_s", first->count());
    // The test feeder holds ten sheets; the run ends with its summary in the status line.
    ASSERT_TRUE(journey.wait_for_word("Weitere", bottom_panel));
    EXPECT_EQ(counted_pages(journey, journey.shot()), 10u);
    // scanimage alone with the options the scan script gives it for these settings, once the
    // program's own run has ended.
    if (const auto alone = scanimage_alone_seconds(
            journey.home() / "sane", journey.home() / "alone",
            {"--source=Automatic Document Feeder", "--mode=Gray", "--resolution=150", "-l", "0",
             "-t", "0", "-x", "8.27in", "-y", "11.69in", "--batch-count=1"}))
        report_figure("click_to_first_sane_page_ratio", first->count() / *alone);

    // At 300 dpi a sheet takes long enough to cancel the run after its first one.
    ASSERT_TRUE(choose_in_combo(journey, "Auflösung", "300"));
    ASSERT_TRUE(click_scan(journey));
    const auto cancel = journey.wait_for_word("Abbrechen", page_view);
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(journey.wait_for("the first page of the slow run", [&](const PageImage& shot) {
        return counted_pages(journey, shot) > 10u;
    }));
    journey.click(cancel->centre_x(), cancel->centre_y());
    ASSERT_TRUE(journey.wait_for_word("abgebrochen", bottom_panel));
    const auto kept = counted_pages(journey, journey.shot());
    ASSERT_TRUE(kept);
    EXPECT_GT(*kept, 10u);
    EXPECT_LT(*kept, 20u);
}
