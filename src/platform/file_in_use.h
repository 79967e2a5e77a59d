#pragma once
// Whether a file cannot be replaced because another program holds it open: on Windows a file
// that is open without shared deletion (a PDF viewer showing it) can be neither removed nor
// renamed over. Elsewhere an open file is no obstacle to replacing it.

#include <filesystem>

namespace vyk {

namespace platform {
bool file_in_use(const std::filesystem::path& path);
}  // namespace platform

}  // namespace vyk
