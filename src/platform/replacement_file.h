#pragma once
// What both platforms' safe file replacement share: where the bytes really go, and the name of
// the new file that takes the old one's place.

#include <filesystem>

namespace vyk {

namespace platform {

// A file written through a link lands where the link points, as with writing in place.
std::filesystem::path resolve_link(const std::filesystem::path& path);

// A fresh name next to `target` for its replacement: hidden, with a random part, so that two
// saves never pick the same one.
std::filesystem::path replacement_candidate(const std::filesystem::path& target);

}  // namespace platform

}  // namespace vyk
