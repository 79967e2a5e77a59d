#include "main/startup.h"

#include <algorithm>

namespace vyk {

StartupOptions parse_startup_options(std::vector<std::string> arguments) {
    StartupOptions options;
    auto screenshot = std::find(arguments.begin(), arguments.end(), "--screenshot");
    if (screenshot != arguments.end() && std::next(screenshot) != arguments.end()) {
        options.screenshot = ScreenshotRequest{*std::next(screenshot)};
    }
    // The argument taken as the screenshot path counts too: "--screenshot --empty" is both.
    bool empty = std::find(arguments.begin(), arguments.end(), "--empty") != arguments.end();
    options.demo_pages = options.screenshot.has_value() && !empty;
    options.arguments = std::move(arguments);
    return options;
}

}  // namespace vyk
