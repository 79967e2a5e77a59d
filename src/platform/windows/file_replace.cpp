#include "platform/file_replace.h"

#include <windows.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/os_error.h"
#include "platform/replacement_file.h"

namespace vyk {

namespace platform {
namespace {
// Creates a new file next to target that nobody else has opened.
HANDLE create_sibling(const std::filesystem::path& target, std::filesystem::path& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = replacement_candidate(target);
        HANDLE file = CreateFileW(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool write_all(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

using Pieces = std::vector<std::span<const std::uint8_t>>;

Result<void> write_replacement(const std::filesystem::path& path, const Pieces& pieces) {
    std::optional<std::filesystem::path> resolved = resolve_link(path);
    if (!resolved) return std::unexpected(os_error_text(ERROR_CANT_RESOLVE_FILENAME));
    const std::filesystem::path& target = *resolved;
    // A replacement another save is still writing is open without sharing, so only those of
    // saves that did not end are removed.
    remove_stale_replacements(target);
    std::filesystem::path temporary;
    HANDLE file = create_sibling(target, temporary);
    if (file == INVALID_HANDLE_VALUE) return std::unexpected(last_os_error_text());

    bool written = std::all_of(pieces.begin(), pieces.end(),
                               [&](const auto& piece) { return write_all(file, piece); }) &&
                   FlushFileBuffers(file);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (written && MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
    }
    if (written) error = GetLastError();
    DeleteFileW(temporary.c_str());
    return std::unexpected(os_error_text(static_cast<int>(error)));
}
}  // namespace

Result<void> replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return write_replacement(path, Pieces{bytes});
}

Result<void> replace_file(const std::filesystem::path& path,
                          std::span<const std::vector<std::uint8_t>> pieces) {
    return write_replacement(path, Pieces(pieces.begin(), pieces.end()));
}
}  // namespace platform

}  // namespace vyk
