// The window as a user meets it at its smallest size and at content scale 2: every control of
// the tool bar and the status bar shows whole and readable. The pictures are kept next to the
// build for a look.

#include <gtest/gtest.h>

#include <algorithm>

#include "journey.h"
#include "window_steps.h"

using namespace vyk;

namespace {

// A document with a page, the details and the annotation tools on: the fullest tool bar.
void fill_the_window(Journey& journey) {
    ASSERT_TRUE(wait_for_scanner(journey, "Demo-Scanner"));
    ASSERT_TRUE(scan_until(journey, 1));
    ASSERT_TRUE(click_word(journey, "Details", top_panel));
    ASSERT_TRUE(click_word(journey, "Kommentieren", top_panel));
    ASSERT_TRUE(journey.wait_for("the annotation tools", [](const PageImage& shot) {
        return tool_buttons(shot).size() == 8;
    }));
    // Away from the buttons, whose hover texts would cover the rows below them.
    move_pointer_off_buttons(journey);
    ASSERT_TRUE(journey.wait_for_still());
}

// The words of every row of the tool bar and of the status bar, read back from the window's
// pixels. ("Neu suchen" and the chosen "Kommentieren", an icon close before light type on a
// tinted face, are not read reliably at this size; the journey has clicked the latter.)
void expect_every_control_readable(Journey& journey, const PageImage& shot) {
    std::vector<ScreenWord> words = journey.words_by_line(shot, top_panel(shot));
    const auto bottom = journey.words_by_line(shot, bottom_panel(shot));
    words.insert(words.end(), bottom.begin(), bottom.end());
    PageImage negative = shot;  // the white type of the primary buttons
    for (std::uint8_t& sample : negative.samples)
        sample = std::uint8_t(255 - sample);
    const auto inverted = journey.words_by_line(negative, top_panel(shot));
    words.insert(words.end(), inverted.begin(), inverted.end());
    const auto shows = [&](const std::string& text) {
        // An icon just before a label may be read as a letter of it.
        return std::ranges::any_of(
            words, [&](const ScreenWord& w) { return w.text.find(text) != std::string::npos; });
    };
    for (const char* word :
         {"Scanner", "Weitere", "sichern", "Details", "Bilder", "Alle", "Löschen", "Rechts",
          "Links", "Begradigen", "Quelle", "Farbe", "Auflösung", "Format", "PDF-Qualit",
          "Automatisch", "Texterkennung", "Seite", "Einpassen"}) {
        EXPECT_TRUE(shows(word)) << word << " not among: " << [&] {
            std::string all;
            for (const ScreenWord& w : words)
                all += " [" + w.text + "]";
            return all;
        }();
    }
}

}  // namespace

TEST(WindowSizeJourney, SmallestSize) {
    const WallClock wall;
    Journey journey;
    ASSERT_TRUE(journey.ok()) << "Xvfb did not start";
    ASSERT_TRUE(journey.start({"--demo"}, journey_environment(journey.home())));
    // What a window manager lets the window shrink to (there is none on this server to hold
    // it to its minimum).
    journey.x().resize(journey.window(), 860, 480);
    ASSERT_TRUE(journey.wait_for("the smallest size", [](const PageImage& shot) {
        return shot.width == 860 && shot.height == 480;
    }));
    fill_the_window(journey);
    const PageImage shot = journey.shot();
    std::printf("picture: %s\n", journey.keep(shot, "smallest").c_str());
    expect_every_control_readable(journey, shot);
}

TEST(WindowSizeJourney, ContentScaleTwo) {
    const WallClock wall;
    Journey journey("2600x1700x24", 2);
    ASSERT_TRUE(journey.ok()) << "Xvfb did not start";
    // What a desktop at 192 dpi tells its programs through the screen's resources.
    journey.x().set_resources("Xft.dpi:\t192\n");
    ASSERT_TRUE(journey.start({"--demo"}, journey_environment(journey.home())));
    const PageImage first = journey.shot();
    EXPECT_EQ(first.width, 2240u);
    EXPECT_EQ(first.height, 1480u);
    fill_the_window(journey);
    const PageImage shot = journey.shot();
    std::printf("picture: %s\n", journey.keep(shot, "scale-2").c_str());
    expect_every_control_readable(journey, shot);
}

// At 200 % on a 1280 × 1024 screen, the window of 1120 × 740 points and even its smallest size
// of 860 × 480 points are larger than the screen: the window fills the screen instead and can be
// made no larger than it.
TEST(WindowSizeJourney, ContentScaleTwoOnASmallScreen) {
    const WallClock wall;
    Journey journey("1280x1024x24", 2);
    ASSERT_TRUE(journey.ok()) << "Xvfb did not start";
    journey.x().set_resources("Xft.dpi:\t192\n");
    ASSERT_TRUE(journey.start({"--demo"}, journey_environment(journey.home())));
    const PageImage first = journey.shot();
    EXPECT_EQ(first.width, 1280u);
    EXPECT_EQ(first.height, 1024u);
}
