// Drawing on the page with the real pointer: annotate mode switched on in the tool bar, a drag
// across the page, and the stroke showing in the page view in the default red.

#include <gtest/gtest.h>

#include "journey_fixture.h"
#include "window_steps.h"

namespace vyk {

namespace {

// Pixels of the pen's default red inside `region`.
int red_pixels(const PageImage& shot, ScreenRect region) {
    int count = 0;
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x)
            count += near(pixel(shot, x, y), {220, 38, 38}, 12);
    }
    return count;
}

class PageCanvasJourney : public JourneyTest {};

TEST_F(PageCanvasJourney, APenStrokeDrawnWithThePointerShowsOnThePage) {
    ASSERT_TRUE(start_program({"--demo"}));
    ASSERT_TRUE(wait_for_scanner(journey, "Demo"));
    ASSERT_TRUE(scan_until(journey, 1));
    // Annotating starts with the pen.
    ASSERT_TRUE(click_word(journey, "Kommentieren"));

    const PageImage before = journey.shot();
    const ScreenRect view = page_view(before);
    const int x = view.centre_x() - 80, y = view.centre_y();
    const ScreenRect around{x - 10, y - 10, 180, 60};
    const int red_before = red_pixels(before, around);
    journey.drag(x, y, x + 160, y + 40);
    EXPECT_TRUE(journey.wait_for("the stroke on the page", [&](const PageImage& shot) {
        // About 160 points of a stroke 0.5 % of the page wide.
        return red_pixels(shot, around) > red_before + 150;
    })) << journey.keep(before, "before-the-stroke").string();
}

}  // namespace

}  // namespace vyk
