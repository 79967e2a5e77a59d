/*
 * Checks straightening from a single job up to the status text. A job takes a channel sender, a
 * shared image and the interface context, and answers with one PageStraightened message that names
 * its source image. The first test calls the job directly and reads the channel itself. The second
 * spawns one job per page and lets apply_job_messages put the results into the pages until
 * straighten_pending is back at zero.
 */
#include "main/straighten_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "i18n/ui_language.h"
#include "main/app.h"
#include "main/job_messages.h"
#include "main/page_list.h"
#include "support/recording_backend.h"
#include "support/test_pages.h"

namespace vyk {

using namespace std::chrono_literals;

TEST(StraightenJob, SendsOneResultWithItsImageAndAsksForARepaint) {
    RecordingUi ui;
    auto [sender, receiver] = make_channel<AppMessage>();
    const SharedImage skewed = std::make_shared<const PageImage>(
        render_test_page({.width = 500, .height = 707, .angle_deg = 2.5f}));
    const SharedImage straight =
        std::make_shared<const PageImage>(render_test_page({.width = 500, .height = 707}));
    run_straighten_job({sender, skewed, ui.context});
    run_straighten_job({sender, straight, ui.context});
    EXPECT_EQ(ui.backend->repaints, 2);

    auto first = std::get<PageStraightened>(*receiver.try_receive());
    EXPECT_EQ(first.source_image, skewed);
    ASSERT_TRUE(first.result.has_value());
    // The angle is the correction, not the skew: a page rendered at 2.5 degrees gives about -2.5.
    EXPECT_NEAR(first.result->angle_deg, -2.5f, 0.15f);
    auto second = std::get<PageStraightened>(*receiver.try_receive());
    EXPECT_EQ(second.source_image, straight);
    // A straight page still sends its message, with an empty result, so a count of pending jobs
    // can reach zero.
    EXPECT_FALSE(second.result.has_value());
    EXPECT_FALSE(receiver.try_receive().has_value());
}

// More target pages than cores: every job still sends its one message, and each result finds
// its own page by the image pointer, whatever the order of arrival.
TEST(StraightenJob, ManyThreadsEachFindTheirPage) {
    UI_LANGUAGE = 0;
    RecordingUi ui;
    App app;
    auto [sender, receiver] = make_channel<AppMessage>();
    app.message_tx = sender;
    app.message_rx = receiver;
    // hardware_concurrency may return 0, hence the floor of 1: at least 3 pages, and 17 on 8
    // cores.
    const std::size_t pages = 2 * std::max(1u, std::thread::hardware_concurrency()) + 1;
    for (std::size_t i = 0; i < pages; ++i) {
        const float angle = i % 3 == 0 ? 0.0f : 1.0f + static_cast<float>(i % 5);
        append_page(app, ui.context,
                    ScannedPage{render_test_page({.width = 200,
                                                  .height = 283,
                                                  .angle_deg = angle,
                                                  .format = PixelFormat::Gray8,
                                                  .seed = static_cast<std::uint32_t>(i)}),
                                150});
    }
    // Holding the old images keeps their addresses from being reused, so the pointer comparison
    // below is sound.
    std::vector<SharedImage> before;
    for (const Page& page : app.pages)
        before.push_back(page.image);
    for (std::size_t i = 0; i < pages; ++i) {
        app.straighten_pending = i + 1;
        spawn_straighten_job({app.message_tx, app.pages[i].image, ui.context});
    }
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (app.straighten_pending > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        apply_job_messages(app, ui.context);
    }
    ASSERT_EQ(app.straighten_pending, 0u);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < pages; ++i) {
        const bool straight = i % 3 == 0;
        EXPECT_EQ(app.pages[i].image == before[i], straight) << "page " << i;
        if (!straight) {
            EXPECT_EQ(app.pages[i].image->format, PixelFormat::Rgb8);
            ++changed;
        }
    }
    EXPECT_EQ(app.straightened_count, changed);
    // Straight pages are not counted: of 17 pages, 6 have an index divisible by 3, which leaves
    // 11.
    EXPECT_EQ(app.status.text, std::to_string(changed) + " Seiten begradigt.");
}

}  // namespace vyk
