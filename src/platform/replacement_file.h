#pragma once
// What both platforms' safe file replacement share: where the bytes really go, the name of the
// new file that takes the old one's place, and the clean-up of such names that a save which
// did not end (killed, power lost) left behind.

#include <filesystem>
#include <optional>

namespace vyk {

namespace platform {

// Where bytes written to `path` land, as with writing in place: a link is followed to its end,
// also when that end does not exist yet (the file is then made there). None when the links
// lead round in a circle or too deep.
std::optional<std::filesystem::path> resolve_link(const std::filesystem::path& path);

// A fresh name next to `target` for its replacement: hidden, with a random part, so that two
// saves never pick the same one, and within the system's limit of a name's length whatever the
// target's (the part taken from the target's name is shortened).
std::filesystem::path replacement_candidate(const std::filesystem::path& target);

// Removes what earlier saves of `target` left under the names replacement_candidate gives.
// A replacement another process still holds open is left alone where the system refuses to
// remove it; where it does not, that save fails at its end and reports it, the target intact.
void remove_stale_replacements(const std::filesystem::path& target);

}  // namespace platform

}  // namespace vyk
