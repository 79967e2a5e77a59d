// Settings and closing as a user meets them: what the settings menu changes, what a new start
// brings back, and the close of the window with and without unsaved pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "journey_fixture.h"
#include "window_steps.h"

using namespace vyk;

class ClosingJourney : public JourneyTest {};

TEST_F(ClosingJourney, AnEmptyWindowClosesAtOnceWithoutWritingSettings) {
    ASSERT_TRUE(start_program({}));
    journey.request_close();
    EXPECT_EQ(journey.wait_for_exit(), 0);
    // Nothing differed from the defaults, so nothing was written.
    EXPECT_FALSE(std::filesystem::exists(journey.settings_file()));
}

namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool holds_line(const std::filesystem::path& path, const std::string& line) {
    return ("\n" + file_text(path)).find("\n" + line + "\n") != std::string::npos;
}

// Chooses `entry` in the settings menu, opening the menu unless it still stands open (a choice
// in it leaves it open).
bool choose_setting(Journey& journey, const std::string& entry) {
    const PageImage shot = journey.shot();
    if (!journey.find_word(shot, entry)) {
        const auto button = settings_button(shot);
        if (!button) return false;
        journey.click(button->centre_x(), button->centre_y());
    }
    return click_word(journey, entry);
}

bool shows_dark_panels(const PageImage& shot) {
    return near(pixel(shot, int(shot.width) - 3, 3), {43, 45, 50}, 2);
}

}  // namespace

TEST_F(ClosingJourney, EnglishAndDarkStayAndUnsavedPagesAreAskedFor) {
    const WallClock wall;
    const auto env = journey_environment(journey.home());
    ASSERT_TRUE(start_program({"--demo"}));
    ASSERT_TRUE(wait_for_scanner(journey, "Demo-Scanner"));

    // English at once, and in settings.txt after that frame.
    ASSERT_TRUE(choose_setting(journey, "English"));
    ASSERT_TRUE(journey.wait_for_word("Annotate", top_panel));
    EXPECT_TRUE(holds_line(journey.settings_file(), "lang=en"))
        << file_text(journey.settings_file());
    // The dark theme from the menu, now in English.
    ASSERT_TRUE(choose_setting(journey, "Dark"));
    ASSERT_TRUE(journey.wait_for("the dark theme", shows_dark_panels));
    EXPECT_TRUE(holds_line(journey.settings_file(), "theme=dark"))
        << file_text(journey.settings_file());
    journey.request_close();
    ASSERT_EQ(journey.wait_for_exit(), 0);

    // A new start comes up in English and dark.
    ASSERT_TRUE(journey.start({"--demo"}, env));
    ASSERT_TRUE(journey.wait_for("the dark theme", shows_dark_panels));
    ASSERT_TRUE(wait_for_scanner(journey, "Demo"));
    ASSERT_TRUE(journey.find_word(journey.shot(), "Annotate", top_panel(journey.shot())));

    // Closing with an unsaved page asks; "Cancel" keeps the window.
    ASSERT_TRUE(scan_until(journey, 1));
    const std::string settings_before = file_text(journey.settings_file());
    const auto written_before = std::filesystem::last_write_time(journey.settings_file());
    journey.request_close();
    const auto title = journey.wait_for_word("Unsaved");
    ASSERT_TRUE(title);
    // The dialog's words read best on their own, away from the page behind it.
    const Region dialog = [&](const PageImage&) {
        return ScreenRect{title->x - 30, title->y - 15, 440, 120};
    };
    ASSERT_TRUE(click_word(journey, "Cancel", dialog));
    ASSERT_TRUE(journey.wait_for("the dialog gone", [&](const PageImage& shot) {
        return !journey.find_word(shot, "Unsaved");
    }));
    EXPECT_TRUE(journey.running());
    // Closing again and "Discard and quit" ends the program, writing nothing more.
    journey.request_close();
    ASSERT_TRUE(click_word(journey, "Discard", dialog));
    EXPECT_EQ(journey.wait_for_exit(), 0);
    EXPECT_EQ(file_text(journey.settings_file()), settings_before);
    EXPECT_EQ(std::filesystem::last_write_time(journey.settings_file()), written_before);
}
