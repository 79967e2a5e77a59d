// Screenshot mode of the real program on a private X server: the picture of the whole window
// in the format the file name asks for, and the window closing by itself in every case.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "raster/codecs.h"
#include "support/temp_dir.h"
#include "x_session.h"

namespace vyk {

namespace {

using namespace std::chrono_literals;

// Screenshot mode ends after its capture, or after 1500 frames; the limit leaves room for a
// slow sanitizer build.
constexpr auto RUN_LIMIT = 120s;

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScreenshotMode : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { x = new XSession; }
    static void TearDownTestSuite() { delete x; }
    void SetUp() override { ASSERT_FALSE(x->display().empty()) << "Xvfb did not start"; }

    // Runs the program in screenshot mode without the demo document; its exit status.
    std::optional<int> run_screenshot(const std::filesystem::path& path,
                                      const std::vector<std::string>& environment = {}) {
        const pid_t app = x->start_app({"--screenshot", path.string(), "--empty"}, environment);
        if (app <= 0) return std::nullopt;
        return wait_for_exit(app, RUN_LIMIT);
    }

    static XSession* x;
    TempDir dir;
};

XSession* ScreenshotMode::x = nullptr;

TEST_F(ScreenshotMode, PngOfTheWholeWindowInAFolderMadeForIt) {
    const auto path = dir / "new" / "folder" / "shot.png";
    EXPECT_EQ(run_screenshot(path), 0);

    const auto bytes = file_bytes(path);
    auto decoded = decode_image(bytes, path);
    ASSERT_TRUE(decoded.has_value()) << "no readable PNG at " << path;
    const PageImage& image = decoded.value();
    EXPECT_EQ(image.format, PixelFormat::Rgba8);
    EXPECT_EQ(image.width, 1120u);
    EXPECT_EQ(image.height, 740u);

    // The panels' fills in the light theme, looked at inside their margins where no content
    // goes. The picture is upright: near the top edge lies the top panel, which is taller than
    // the bottom one, so upside down that place would show the central fill.
    const auto rgba = [&](std::uint32_t x, std::uint32_t y) {
        const std::uint8_t* p = &image.samples[(std::size_t(y) * image.width + x) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgba(1115, 15), (std::array<int, 4>{246, 246, 247, 255})) << "top panel";
    EXPECT_EQ(rgba(1115, 737), (std::array<int, 4>{246, 246, 247, 255})) << "bottom panel";
    EXPECT_EQ(rgba(4, 370), (std::array<int, 4>{238, 239, 241, 255})) << "left panel";
    EXPECT_EQ(rgba(1115, 370), (std::array<int, 4>{226, 228, 231, 255})) << "central panel";
}

TEST_F(ScreenshotMode, AnOlderOpenGlStillDrawsTheWindowAndNoneEndsTheProgramWithAnError) {
    // OpenGL 3.0 without channel swizzling, as older drivers and virtual machines give it.
    const auto path = dir / "shot.png";
    EXPECT_EQ(run_screenshot(path, {"MESA_GL_VERSION_OVERRIDE=3.0",
                                    "MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_swizzle"}),
              0);
    auto decoded = decode_image(file_bytes(path), path);
    ASSERT_TRUE(decoded.has_value()) << "no readable PNG at " << path;
    const PageImage& image = decoded.value();
    ASSERT_EQ(image.width, 1120u);
    const std::uint8_t* central = &image.samples[(370 * std::size_t(image.width) + 1115) * 4];
    EXPECT_EQ((std::array<int, 4>{central[0], central[1], central[2], central[3]}),
              (std::array<int, 4>{226, 228, 231, 255}));

    // Below OpenGL 3.0 the renderer cannot draw at all.
    const auto nothing = dir / "nothing.png";
    EXPECT_EQ(run_screenshot(nothing, {"MESA_GL_VERSION_OVERRIDE=2.1"}), 1);
    EXPECT_FALSE(std::filesystem::exists(nothing));
}

TEST_F(ScreenshotMode, FormatFollowsTheExtension) {
    struct Case {
        const char* name;
        std::optional<ImageFormat> written;  // none: the file stays empty
    };
    const Case cases[] = {
        {"shot.bmp", ImageFormat::Bmp},
        {"shot.tif", ImageFormat::Tiff},
        {"shot.jpg", std::nullopt},  // JPEG takes no alpha channel
        {"shot.gif", std::nullopt},  // GIF has no encoder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        EXPECT_EQ(run_screenshot(path), 0);
        ASSERT_TRUE(std::filesystem::exists(path));
        const auto bytes = file_bytes(path);
        if (!c.written) {
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        EXPECT_EQ(detect_image_format(
                      std::span(bytes).first(std::min<std::size_t>(bytes.size(), 16)), ""),
                  c.written);
        auto decoded = decode_image(bytes, path);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded.value().width, 1120u);
        EXPECT_EQ(decoded.value().height, 740u);
    }
}

TEST_F(ScreenshotMode, NoExtensionWritesNothingAndStillCloses) {
    EXPECT_EQ(run_screenshot(dir / "shot"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The window's options as the X server sees them once it is shown, read while the program is
// held still.
std::optional<std::string> window_properties(const XSession& x, pid_t app) {
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const auto id = x.command_output("xdotool search --classname '^Vyk Orvel$'");
        if (id && !id->empty()) {
            kill(app, SIGSTOP);
            const std::string window = id->substr(0, id->find('\n'));
            // The icon's pixels as numbers, of which the first two are its size.
            auto properties = x.command_output("xprop -id " + window + " && xprop -id " + window +
                                               " -f _NET_WM_ICON 32c _NET_WM_ICON | cut -c1-40" +
                                               " && xwininfo -id " + window);
            kill(app, SIGCONT);
            // Options are complete once the window is shown.
            if (properties && properties->find("IsViewable") != std::string::npos)
                return properties;
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ScreenshotMode, WindowOptionsWithAndWithoutScreenshotMode) {
    const pid_t normal = x->start_app({});
    const auto options = window_properties(*x, normal);
    kill(normal, SIGTERM);
    wait_for_exit(normal, RUN_LIMIT);
    ASSERT_TRUE(options) << "the window never showed";
    EXPECT_PRED2(contains, *options, R"(WM_CLASS(STRING) = "Vyk Orvel", "Vyk Orvel")");
    EXPECT_PRED2(contains, *options, R"(WM_NAME(STRING) = "Vyk Orvel")");
    EXPECT_PRED2(contains, *options, "program specified minimum size: 860 by 480");
    EXPECT_PRED2(contains, *options, "Width: 1120");
    EXPECT_PRED2(contains, *options, "Height: 740");
    EXPECT_PRED2(contains, *options, "_NET_WM_ICON(CARDINAL) = 256, 256,");
    EXPECT_FALSE(contains(*options, "_NET_WM_STATE_BELOW"));

    const pid_t shot = x->start_app({"--screenshot", (dir / "shot.png").string(), "--empty"});
    const auto background = window_properties(*x, shot);
    EXPECT_EQ(wait_for_exit(shot, RUN_LIMIT), 0);
    ASSERT_TRUE(background) << "the window never showed";
    EXPECT_PRED2(contains, *background, "_NET_WM_STATE(ATOM) = _NET_WM_STATE_BELOW");
    EXPECT_PRED2(contains, *background, "_NET_WM_USER_TIME(CARDINAL) = 0");
}

}  // namespace

}  // namespace vyk
