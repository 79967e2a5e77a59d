/*
 * Starts jobs with spawn_job_thread and reads from a channel what they send or what their failure
 * callback reports.
 */
#include "jobs/job_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "jobs/app_message.h"
#include "jobs/channel.h"

namespace vyk {

using namespace std::chrono_literals;

TEST(JobThread, RunsTheJobOnItsOwnThread) {
    auto [sender, receiver] = make_channel<AppMessage>();
    const auto caller = std::this_thread::get_id();
    spawn_job_thread(
        [sender = sender, caller] {
            // The comparison is made inside the job, since only there does get_id() name the
            // thread it runs on.
            sender.send(ScanFailed{std::this_thread::get_id() == caller ? "same" : "own"});
        },
        [](const std::string&) {});
    const auto message = receiver.receive_for(10s);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(std::get<ScanFailed>(*message).text, "own");
}

TEST(JobThread, AnExceptionBecomesTheJobsFailureMessage) {
    auto [sender, receiver] = make_channel<AppMessage>();
    auto report = [sender = sender](std::string text) { sender.send(ScanFailed{std::move(text)}); };
    spawn_job_thread([]() -> void { throw std::runtime_error("broken"); }, report);
    // An int is no std::exception and has no what(), hence the fixed text expected for it.
    spawn_job_thread([]() -> void { throw 42; }, report);
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        const auto message = receiver.receive_for(10s);
        ASSERT_TRUE(message.has_value());
        texts.push_back(std::get<ScanFailed>(*message).text);
    }
    // The two threads may report in either order.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"broken", "unexpected error"}));
}

}  // namespace vyk
