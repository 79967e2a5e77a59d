/*
 * Runs parse_startup_options over a table of command lines and checks the screenshot path, the
 * demo page switch and the kept argument list. Each row becomes a test of its own, and the body
 * puts a program name in front before parsing.
 */
#include <gtest/gtest.h>

#include "main/startup.h"

namespace vyk {

namespace {

struct StartupCase {
    std::vector<std::string> arguments;
    std::optional<std::string> screenshot_path;
    bool demo_pages;
};

class StartupOptionsTest : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupOptionsTest, ReadsScreenshotModeFromTheCommandLine) {
    const StartupCase& c = GetParam();
    std::vector<std::string> arguments = {"vyk-orvel"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    StartupOptions options = parse_startup_options(arguments);
    // Must stop the test on a mismatch, because the path is read from both optionals below.
    ASSERT_EQ(options.screenshot.has_value(), c.screenshot_path.has_value());
    if (c.screenshot_path) {
        EXPECT_EQ(options.screenshot->path, *c.screenshot_path);
    }
    EXPECT_EQ(options.demo_pages, c.demo_pages);
    EXPECT_EQ(options.arguments, arguments);
}

// Whatever follows --screenshot is its path, even an empty text or another option: "--empty" there
// is the path and still turns the demo pages off. With nothing behind it the option has no effect,
// and of two the first counts.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartupOptionsTest,
    testing::Values(StartupCase{{}, std::nullopt, false},
                    StartupCase{{"--screenshot", "shot.png"}, "shot.png", true},
                    StartupCase{{"--empty", "--screenshot"}, std::nullopt, false},
                    StartupCase{{"--screenshot", "--empty"}, "--empty", false},
                    StartupCase{{"--screenshot", "a.png", "--screenshot", "b.png"}, "a.png", true},
                    StartupCase{{"--screenshot", "", "--lang", "fr"}, "", true},
                    StartupCase{{"--Screenshot", "x.png"}, std::nullopt, false},
                    StartupCase{{"--empty"}, std::nullopt, false}));

}  // namespace

}  // namespace vyk
