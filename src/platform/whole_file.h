#pragma once
// Reading a file whole into memory. Only a regular file is read: a folder, a FIFO, a device or a
// link to one of them would throw out of the stream, block before the first byte or never end,
// so each of them counts as unreadable, like a file larger than its reader's bound.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vyk::platform {

// The bytes of the regular file at path (links followed) when it holds at most max_bytes; none
// when it is missing, unreadable, not a regular file or larger.
std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& path,
                                                         std::uintmax_t max_bytes);

}  // namespace vyk::platform
