// The zoom keys on the keyboards our users have: the X server switched to the German, English
// and French layout, the keys typed as a user types them, the page in the page view watched
// growing and shrinking.

#include <gtest/gtest.h>

#include <string>

#include "journey_fixture.h"
#include "window_steps.h"

namespace vyk {

namespace {

// The width of the page on screen: from the first to the last pixel of paper along the middle
// row of the view (the panel around the page is darker than paper, the words on it too).
int page_width(const PageImage& shot) {
    const ScreenRect view = page_view(shot);
    const int y = view.centre_y();
    int first = -1, last = -1;
    for (int x = view.x; x < view.x + view.width; ++x) {
        const Rgb colour = pixel(shot, x, y);
        if (colour[0] > 240 && colour[1] > 240 && colour[2] > 240) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

class KeyboardLayouts : public JourneyTest {};

TEST_F(KeyboardLayouts, TheZoomKeysWorkOnGermanEnglishAndFrenchKeyboards) {
    ASSERT_TRUE(start_program({"--demo"}));
    ASSERT_TRUE(wait_for_scanner(journey, "Demo"));
    ASSERT_TRUE(scan_until(journey, 1));
    journey.move(600, 400);
    ASSERT_TRUE(journey.wait_for("the page in the view",
                                 [](const PageImage& shot) { return page_width(shot) > 0; }));

    struct Case {
        const char* layout;
        const char* keys;  // as xdotool names them on that layout
        int direction;     // +1 the page grows, −1 it shrinks
    };
    const Case cases[] = {
        {"de", "ctrl+plus", +1},  {"de", "ctrl+minus", -1},       {"de", "ctrl+KP_Add", +1},
        {"us", "ctrl+equal", +1}, {"us", "ctrl+shift+equal", +1}, {"us", "ctrl+minus", -1},
        {"fr", "ctrl+equal", +1}, {"fr", "ctrl+plus", +1},        {"fr", "ctrl+minus", -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(journey.session().command_output(std::string("setxkbmap ") + c.layout))
            << "setxkbmap (x11-xkb-utils) is missing";
        const PageImage before = journey.shot();
        const int width = page_width(before);
        journey.session().command_output(std::string("xdotool key ") + c.keys);
        int now = width;
        EXPECT_TRUE(journey.wait_for(
            std::string(c.layout) + " " + c.keys + " to zoom",
            [&](const PageImage& shot) {
                now = page_width(shot);
                return now != width;
            },
            20s))
            << journey.keep(before, "zoom-key").string();
        EXPECT_EQ(now > width   ? 1
                  : now < width ? -1
                                : 0,
                  c.direction)
            << c.layout << " " << c.keys << ": " << width << " → " << now;
    }
}

}  // namespace

}  // namespace vyk
