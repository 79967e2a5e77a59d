// Settings and closing as a user meets them: what the settings menu changes, what a new start
// brings back, and the close of the window with and without unsaved pages.

#include <gtest/gtest.h>

#include <filesystem>

#include "journey.h"
#include "window_steps.h"

using namespace vyk;

TEST(ClosingJourney, AnEmptyWindowClosesAtOnceWithoutWritingSettings) {
    Journey journey;
    ASSERT_TRUE(journey.ok()) << "Xvfb did not start";
    ASSERT_TRUE(journey.start({}, journey_environment(journey.home())));
    journey.request_close();
    EXPECT_EQ(journey.wait_for_exit(), 0);
    // Nothing differed from the defaults, so nothing was written.
    EXPECT_FALSE(std::filesystem::exists(journey.settings_file()));
}
