#pragma once
// Paths of any length for the system's file calls. Windows limits a path to 260 characters
// unless the machine enables long paths, which it does not by default; an absolute path in the
// "\\?\" form (a share's in "\\?\UNC\") passes that limit everywhere. The form is only handed to
// the system: what the user sees and what the program keeps is the path as it was.

#include <filesystem>

namespace vyk::platform {

// The form of `path` that the system's file calls take at any length: on Windows an absolute
// path normalised ("/" as "\", no "." or ".." steps, which the system no longer resolves in that
// form) and prefixed; a relative or already prefixed path, and every path elsewhere, as it is.
std::filesystem::path long_path(const std::filesystem::path& path);

}  // namespace vyk::platform
