#include "platform/long_path.h"

#include <string>

namespace vyk::platform {

std::filesystem::path long_path(const std::filesystem::path& path) {
    std::filesystem::path preferred = path;
    preferred.make_preferred();  // "/" becomes "\", which that form requires
    const std::wstring& text = preferred.native();
    // "\\?\" and the device namespace "\\.\" are taken as they are.
    if (text.starts_with(LR"(\\?\)") || text.starts_with(LR"(\\.\)")) return path;
    // A share, "\\server\share\…" (which the C++ library does not take for an absolute path).
    if (text.starts_with(LR"(\\)")) {
        return LR"(\\?\UNC\)" + std::filesystem::path(text.substr(2)).lexically_normal().native();
    }
    if (!preferred.is_absolute()) return path;
    return LR"(\\?\)" + preferred.lexically_normal().native();
}

}  // namespace vyk::platform
