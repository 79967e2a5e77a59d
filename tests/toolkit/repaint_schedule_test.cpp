/*
 * Checks that a schedule keeps only the earliest requested time and gives it up once it is due.
 * Times are passed in, so no test waits.
 */
#include "toolkit/repaint_schedule.h"

#include <gtest/gtest.h>

namespace vyk {

using namespace std::chrono_literals;

TEST(RepaintSchedule, TheEarliestRequestWinsAndIsUsedUpWhenDue) {
    RepaintSchedule schedule;
    const auto start = RepaintSchedule::Clock::now();
    EXPECT_FALSE(schedule.take_due(start + 1h));

    schedule.request_at(start + 100ms);
    schedule.request_at(start + 300ms);  // a later request changes nothing
    EXPECT_EQ(schedule.next(), start + 100ms);
    EXPECT_FALSE(schedule.take_due(start + 50ms));
    EXPECT_TRUE(schedule.take_due(start + 100ms));
    // The request for 300 ms is not queued behind the first one.
    EXPECT_FALSE(schedule.take_due(start + 1h)) << "a request draws one frame";

    schedule.request_at(start + 100ms);
    schedule.request_at(start);  // "now" overtakes a pending deadline
    EXPECT_TRUE(schedule.take_due(start));
}

}  // namespace vyk
