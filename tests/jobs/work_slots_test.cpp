#include "jobs/work_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace vyk {

// More jobs than slots: as many as there are slots get in together (each holds its slot until
// the last of the first ones is in, so too few slots would never let them go), never more, and
// every job gets its turn.
TEST(WorkSlots, LetInAsManyJobsAsSlotsAtATimeAndEveryJobInTurn) {
    constexpr std::size_t slot_count = 3;
    WorkSlots slots(slot_count);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t inside = 0;
    std::size_t most_inside = 0;
    std::size_t finished = 0;
    std::vector<std::thread> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.emplace_back([&] {
            const WorkSlot slot(slots);
            std::unique_lock lock(mutex);
            most_inside = std::max(most_inside, ++inside);
            changed.notify_all();
            changed.wait(lock, [&] { return most_inside >= slot_count; });
            --inside;
            ++finished;
        });
    for (std::thread& job : jobs)
        job.join();
    EXPECT_EQ(most_inside, slot_count);
    EXPECT_EQ(finished, jobs.size());
}

}  // namespace vyk
