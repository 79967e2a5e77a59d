/*
 * Checks the zoom arithmetic: steps along the ladder, the limits a page's size sets, the factor
 * that fits a page into a panel, and page sizes in points. A step starts from fit_zoom while the
 * zoom is on fit, otherwise from the manual factor, and leaves a manual zoom behind.
 */
#include "main/zoom.h"

#include <gtest/gtest.h>

#include <limits>

#include "main/app.h"
#include "support/test_app.h"

using namespace vyk;

namespace {

TEST(Zoom, StepsAlongTheLadderWithinThePagesRange) {
    struct Case {
        const char* name;
        Zoom zoom;
        float fit;
        PageSize page;
        bool in;
        float expected;
    };
    const PageSize a4{595.4f, 842.0f};
    // A factor a hair from a rung counts as on it; otherwise 0.9999 would step in to 1, a change
    // nobody could see.
    const Case cases[] = {
        {"fit 0.62 in", Zoom::fit(), 0.62f, a4, true, 0.75f},
        {"30 in stays", Zoom::manual(30), 1, a4, true, 30},
        {"a hair below 1 in skips 1", Zoom::fit(), 0.9999f, a4, true, 1.5f},
        {"a hair above 1 out skips 1", Zoom::fit(), 1.003f, a4, false, 0.75f},
        {"fit 94 out", Zoom::fit(), 94, a4, false, 30},
        {"0.05 out stays at the A4 limit", Zoom::manual(0.05f), 1, a4, false, 0.05f},
        {"a 10-point page never below 1", Zoom::manual(1.5f), 1, {10, 10}, false, 1.0f},
        {"0.125 in", Zoom::manual(0.125f), 1, a4, true, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        app.zoom = c.zoom;
        app.fit_zoom = c.fit;
        app.page_size_pt = c.page;
        c.in ? zoom_in(app) : zoom_out(app);
        EXPECT_FALSE(app.zoom.is_fit());
        EXPECT_FLOAT_EQ(app.zoom.factor, c.expected);
    }
}

TEST(Zoom, LimitsFitAndPageSize) {
    EXPECT_FLOAT_EQ(zoom_lower_limit({595.4f, 842.0f}), 0.05f);
    EXPECT_FLOAT_EQ(zoom_lower_limit({10, 10}), 1.0f);
    EXPECT_FLOAT_EQ(zoom_lower_limit({160, 320}), 0.05f);
    // The limits here agree with 16 divided by the longer side, held between 0.05 and 1: 16 / 80 =
    // 0.2.
    EXPECT_FLOAT_EQ(zoom_lower_limit({40, 80}), 0.2f);
    // A panel smaller than the margins, or a page of no size, fits at the minimum.
    EXPECT_FLOAT_EQ(fit_factor(51, 800, {595, 842}), 0.01f);
    EXPECT_FLOAT_EQ(fit_factor(800, 40, {595, 842}), 0.01f);
    EXPECT_FLOAT_EQ(fit_factor(800, 800, {0, 0}), 0.01f);
    // The margins take 52 in each direction: 647 - 52 = 595 and 894 - 52 = 842, so the page fits
    // at exactly 1.
    EXPECT_FLOAT_EQ(fit_factor(647, 894, {595, 842}), 1.0f);
    EXPECT_FLOAT_EQ(shown_factor(Zoom::manual(100), 1, {595, 842}), 30.0f);
    EXPECT_FLOAT_EQ(shown_factor(Zoom::manual(0.001f), 1, {595, 842}), 0.05f);

    // 200 dpi A4; a resolution below 1 or not a number counts as 1 dpi.
    const PageSize a4 = page_size_points(test_page(gray_pixels(1654, 2339), 200));
    // 1654 pixels / 200 dpi * 72 points = 595.44.
    EXPECT_NEAR(a4[0], 595.44f, 0.01f);
    EXPECT_NEAR(a4[1], 842.04f, 0.01f);
    for (float dpi : {0.5f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(page_size_points(test_page(gray_pixels(100, 50), dpi)), (PageSize{7200, 3600}))
            << dpi;
    }
}

}  // namespace
