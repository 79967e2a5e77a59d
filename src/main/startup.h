#pragma once
// What `main` reads of the command line and hands to `create_app`.

#include <optional>
#include <string>
#include <vector>

namespace vyk {

struct ScreenshotRequest {
    std::string path;
};

struct StartupOptions {
    std::optional<ScreenshotRequest> screenshot;
    bool demo_pages = false;
    std::vector<std::string> arguments;  // all process arguments, the program's path first
};

StartupOptions parse_startup_options(std::vector<std::string> arguments);

}  // namespace vyk
