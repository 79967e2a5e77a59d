// The demo scanner's runs: its pauses, pages and the points where a cancel is seen.

#include <gtest/gtest.h>

#include "jobs/job_thread.h"
#include "scan/demo_page.h"
#include "scan/scan_job.h"
#include "scan_messages.h"

namespace vyk {

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The expected pages in these tests are made with 100 dpi as well; another resolution here would
// make every sample comparison fail.
ScanOptions demo_options(ScanSource source) {
    return {100, PaperSize::A4, ColorMode::Color, source, false};
}

// On a job thread, as the program starts a scan: a thread of its own that nobody joins.
void start(ScanHarness& harness) {
    spawn_job_thread([job = harness.job]() mutable { run_scan_job(std::move(job)); },
                     [](const std::string&) {});
}
}  // namespace

TEST(DemoScan, FlatbedGivesOnePageAfterTheWarmUpThenTheSummary) {
    ScanHarness harness("demo", demo_options(ScanSource::Flatbed));
    harness.job.first_demo_page = 4;
    // Taken before the thread starts, so the measured times include every pause in full. Only
    // lower bounds are checked, which a slow machine cannot break: 900 ms up to the page and 1300
    // ms up to the summary.
    auto started = Clock::now();
    start(harness);
    auto page = harness.next();
    auto page_time = Clock::now() - started;
    ASSERT_TRUE(page && std::holds_alternative<PageScanned>(*page));
    EXPECT_GE(page_time, 900ms);
    EXPECT_EQ(std::get<PageScanned>(*page).page.image.samples,
              make_demo_page(4, 100, false).image.samples);
    auto end = harness.next();
    EXPECT_GE(Clock::now() - started, 1300ms);
    ASSERT_TRUE(end);
    EXPECT_TRUE(is_summary(*end, {1, 0, false}));
    // One repaint for the page and one for the summary.
    EXPECT_EQ(repaints_after(*harness.ui.backend, 2), 2);
}

TEST(DemoScan, FeederGivesThreeNumberedGreyPages) {
    ScanOptions options = demo_options(ScanSource::Feeder);
    // Black and white is delivered as a grey page, hence the true passed to make_demo_page below.
    options.mode = ColorMode::BlackWhite;
    ScanHarness harness("demo", options);
    harness.job.first_demo_page = 7;
    start(harness);
    auto messages = harness.until_end();
    ASSERT_EQ(messages.size(), 4u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        const auto& image = std::get<PageScanned>(messages[i]).page.image;
        EXPECT_EQ(image.samples, make_demo_page(7 + i, 100, true).image.samples);
    }
    EXPECT_TRUE(is_summary(messages[3], {3, 0, false}));
}

TEST(DemoScan, CancelIsSeenBeforeEachPageOnly) {
    {
        // Cancelled during the warm-up: no page.
        ScanHarness harness("demo", demo_options(ScanSource::Feeder));
        start(harness);
        // The warm-up lasts at least 900 ms, which leaves time to set the flag before the first
        // page is due.
        harness.job.cancel->store(true);
        auto messages = harness.until_end();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(is_summary(messages[0], {0, 0, true}));
    }
    {
        // Cancelled after the first of three pages.
        ScanHarness harness("demo", demo_options(ScanSource::Feeder));
        start(harness);
        // This takes the first page out of the channel, so until_end below sees the summary alone.
        ASSERT_TRUE(harness.next());
        harness.job.cancel->store(true);
        auto messages = harness.until_end();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(is_summary(messages[0], {1, 0, true}));
    }
    {
        // Cancelled in the pause after the last page: not seen any more.
        ScanHarness harness("demo", demo_options(ScanSource::Flatbed));
        start(harness);
        ASSERT_TRUE(harness.next());
        harness.job.cancel->store(true);
        auto messages = harness.until_end();
        ASSERT_EQ(messages.size(), 1u);
        // The flag is set, yet the summary says not cancelled, because no page was left to check
        // it before.
        EXPECT_TRUE(is_summary(messages[0], {1, 0, false}));
    }
}

}  // namespace vyk
