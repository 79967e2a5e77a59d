#pragma once
#include <filesystem>
#include <string>

// A path as UTF-8 text; what is not valid Unicode (stray bytes, unpaired surrogates) becomes
// U+FFFD.
std::string path_text(const std::filesystem::path& path);
