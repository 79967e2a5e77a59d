#include "platform/long_path.h"

namespace vyk::platform {

// POSIX has no limit of a path's length short of PATH_MAX for a single call, which no path a
// user can choose reaches.
std::filesystem::path long_path(const std::filesystem::path& path) {
    return path;
}

}  // namespace vyk::platform
