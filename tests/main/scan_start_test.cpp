// Starting a scan from the application record.

#include <gtest/gtest.h>

#include "i18n/language.h"
#include "i18n/ui_language.h"
#include "main/app.h"
#include "main/scan_start.h"
#include "scan/demo_page.h"
#include "support/recording_backend.h"

namespace vyk {

namespace {
using namespace std::chrono_literals;

// Gives the tests an App that can start a run: a fresh message channel, a cancel flag and one
// scanner at index 0. UI_LANGUAGE is shared by the whole process, so German is stored for the
// status texts compared below, and the former value is put back afterwards.
struct ScanStartTest : testing::Test {
    App app;
    RecordingUi ui;
    // Read while the fixture is being constructed, which comes before SetUp overwrites the value.
    std::uint8_t saved_language = UI_LANGUAGE.load();

    void SetUp() override {
        auto [sender, receiver] = make_channel<AppMessage>();
        app.message_tx = sender;
        app.message_rx = receiver;
        app.cancel_flag = make_cancel_flag();
        app.scanners = {{"demo", "Demo"}};
        app.scan_options.dpi = 100;
        UI_LANGUAGE.store(std::uint8_t(Language::German));
    }
    void TearDown() override { UI_LANGUAGE.store(saved_language); }

    // The run's messages up to its summary.
    std::vector<AppMessage> run_to_end() {
        std::vector<AppMessage> messages;
        // The ten seconds apply to each wait, not to the whole run. If a wait yields nothing, the
        // loop ends with what has arrived, and the caller's size check fails instead of the test
        // hanging.
        while (auto message = app.message_rx.receive_for(10s)) {
            messages.push_back(std::move(*message));
            // The summary is stored before this check, so it counts too: a run of one page gives
            // two messages.
            if (std::holds_alternative<ScanFinished>(messages.back())) break;
        }
        return messages;
    }
};
}  // namespace

TEST_F(ScanStartTest, RefusesWhileAScanOrSaveRunsWithoutAWord) {
    app.saving = true;
    app.status = {StatusKind::Info, "unchanged"};
    start_scan(app, ui.context);
    EXPECT_FALSE(app.scanning);
    EXPECT_EQ(app.status.text, "unchanged");
    // Still 1, so the refused start has not used up any demo page numbers.
    EXPECT_EQ(app.next_demo_page, 1u);
}

TEST_F(ScanStartTest, WithoutAUsableSelectionSaysSo) {
    // With one scanner, index 0 is the sole valid choice: 1 lies just past the end and 5 well
    // beyond it.
    for (std::size_t selected : {std::size_t(1), std::size_t(5)}) {
        app.selected_scanner = selected;
        start_scan(app, ui.context);
        EXPECT_FALSE(app.scanning);
        EXPECT_EQ(app.status, (StatusLine{StatusKind::Error, "Kein Scanner ausgewählt."}));
    }
    // An empty list makes even index 0 unusable.
    app.scanners.clear();
    app.selected_scanner = 0;
    start_scan(app, ui.context);
    EXPECT_EQ(app.status.kind, StatusKind::Error);
}

TEST_F(ScanStartTest, StartsTheSelectedScannerAndClearsAnOldCancel) {
    app.cancel_flag->store(true);
    start_scan(app, ui.context);
    EXPECT_TRUE(app.scanning);
    EXPECT_FALSE(app.cancel_flag->load());
    EXPECT_EQ(app.status, (StatusLine{StatusKind::Info, "Seite wird gescannt …"}));
    // The counter goes from 1 to 4 although this run delivers a single page: a start takes three
    // numbers whatever the source yields.
    EXPECT_EQ(app.next_demo_page, 4u);
    auto messages = run_to_end();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(std::get<PageScanned>(messages[0]).page.image.samples,
              make_demo_page(1, 100, false).image.samples);
}

TEST_F(ScanStartTest, DemoPagesAreNumberedThreeAPerScan) {
    start_scan(app, ui.context);
    run_to_end();
    // run_to_end only collects messages and leaves app.scanning set, so the flag is lowered by
    // hand before the second start.
    app.scanning = false;
    app.scan_options.source = ScanSource::Feeder;
    app.scan_options.dpi = 300;  // the job keeps a copy; the panel may change it meanwhile
    start_scan(app, ui.context);
    app.scan_options.dpi = 100;
    auto messages = run_to_end();
    ASSERT_EQ(messages.size(), 4u);
    // The first scan took numbers 1 to 3, so the feeder's pages are 4, 5 and 6. The fourth message
    // is the summary, and the counter ends at 7.
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::get<PageScanned>(messages[i]).page.image.samples,
                  make_demo_page(4 + i, 300, false).image.samples);
    }
    EXPECT_EQ(app.next_demo_page, 7u);
}

}  // namespace vyk
