#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace vyk {

// A path as UTF-8 text; what is not valid Unicode (stray bytes, unpaired surrogates) becomes
// U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The path that UTF-8 text names.
std::filesystem::path text_path(std::string_view text);

}  // namespace vyk
