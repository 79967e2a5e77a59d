#pragma once
// The scans of the journeys without the window around them, to measure the window's share of
// the time from the click on "Scannen" to the first page in the strip.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vyk {

// The demo scanner's own time to its first flatbed page (its fixed pause and the painting).
std::optional<double> demo_scan_alone_seconds();
// scanimage alone with `options`, against the test backend configured in `sane_folder`: the
// time until it reports the first page's file complete.
std::optional<double> scanimage_alone_seconds(const std::filesystem::path& sane_folder,
                                              const std::filesystem::path& out_folder,
                                              const std::vector<std::string>& options);

}  // namespace vyk
