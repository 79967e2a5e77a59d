// The empty view of the real program, light and dark: pixels of its illustration probed where
// its shapes lie relative to the middle of the page view, in the colours its table gives them,
// blended over the panel's fill as the renderer blends.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <variant>

#include "journey.h"
#include "raster/codecs.h"
#include "raster/convert.h"
#include "support/temp_dir.h"
#include "window_steps.h"
#include "x_session.h"

namespace vyk {

namespace {

using namespace std::chrono_literals;

struct Premultiplied {
    int r, g, b, a;
};

// A premultiplied colour over an opaque one.
Rgb over(Premultiplied top, Rgb below) {
    auto blend = [&](int p, int d) { return p + (d * (255 - top.a) + 127) / 255; };
    return {blend(top.r, below[0]), blend(top.g, below[1]), blend(top.b, below[2])};
}

struct Theme {
    const char* name;
    Rgb fill;    // the central panel
    Rgb accent;  // the heading bar
    Premultiplied halo, light;
};

class EmptyView : public testing::TestWithParam<Theme> {};

TEST_P(EmptyView, TheIllustrationStandsWhereItsShapesTableSays) {
    const Theme& theme = GetParam();
    XSession x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    TempDir dir;
    const auto path = dir / "empty.png";
    const pid_t app =
        x.start_app({"--screenshot", path.string(), "--empty", "--theme", theme.name});
    ASSERT_GT(app, 0);
    ASSERT_EQ(wait_for_exit(app, 120s), 0);

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto decoded = decode_image(bytes, path);
    ASSERT_TRUE(decoded.has_value());
    const PageImage shot = to_rgb8(decoded.value());

    // The middle of the central panel, which begins right of the 176-point strip.
    const ScreenRect view = page_view(shot);
    const int cx = (176 + int(shot.width)) / 2, cy = view.y + view.height / 2;
    const int left = cx - 52, top = cy - 137, py = cy - 70;
    const Premultiplied shadow{0, 0, 0, 35};
    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"panel fill", cx - 120, cy - 120, theme.fill},
        {"page", left + 8, top + 60, {255, 255, 255}},
        {"heading bar", left + 30, top + 15, theme.accent},
        {"first text line", left + 50, top + 28, {212, 212, 212}},
        {"short text line", left + 40, top + 58, {212, 212, 212}},
        {"beside the short line", left + 70, top + 58, {255, 255, 255}},
        {"shadow below the page", cx, cy - 1, over(shadow, theme.fill)},
        {"halo beside the light", cx - 70, py + 8, over(theme.halo, theme.fill)},
        {"light beside the page", cx - 60, py + 18,
         over(theme.light, over(theme.halo, theme.fill))},
        {"light over the page", cx + 20, py + 18,
         over(theme.light, over(theme.halo, {255, 255, 255}))},
    };
    for (const Probe& probe : probes) {
        const Rgb seen = pixel(shot, probe.x, probe.y);
        EXPECT_TRUE(near(seen, probe.expected, 3))
            << probe.what << " at " << probe.x << ", " << probe.y << ": " << seen[0] << ","
            << seen[1] << "," << seen[2] << " instead of " << probe.expected[0] << ","
            << probe.expected[1] << "," << probe.expected[2];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Themes, EmptyView,
    testing::Values(
        Theme{"light", {226, 228, 231}, {10, 100, 220}, {2, 15, 33, 38}, {8, 75, 165, 191}},
        Theme{"dark", {24, 25, 28}, {64, 140, 255}, {10, 21, 38, 38}, {48, 105, 191, 191}}));

}  // namespace

}  // namespace vyk
