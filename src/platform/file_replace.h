#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"

namespace vyk {

namespace platform {
// Puts bytes into the file at path without ever leaving it half written: they go to a new
// file in the same folder, which then takes the place of the old one. On failure the old file
// is untouched, the new one is removed, and it fails with the system's error text of the step
// that failed.
Result<void> replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The same for bytes given as consecutive pieces, written in one pass without joining them.
Result<void> replace_file(const std::filesystem::path& path,
                          std::span<const std::vector<std::uint8_t>> pieces);

// Makes a write beyond the process's file-size limit fail with its error instead of ending the
// program (POSIX raises SIGXFSZ for it; Windows has no such limit). Called once at start, so
// that every file the program writes, the temporary ones too, reports "File too large";
// replace_file makes sure of it itself.
void ignore_file_size_signal();
}  // namespace platform

}  // namespace vyk
