/*
 * Polls every 5 ms, applying the job messages on the calling thread, until the search flag clears
 * or 60 seconds pass.
 */
#include "support/discovery_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "main/job_messages.h"

namespace vyk {

void wait_for_scanner_discovery(App& app, const UiContext& ui) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (app.searching_scanners && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        apply_job_messages(app, ui);
    }
    // A timeout is a non-fatal failure: the calling test goes on.
    EXPECT_FALSE(app.searching_scanners) << "scanner discovery did not end";
}

}  // namespace vyk
