#include "platform/file_replace.h"

#include <windows.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/file_in_use.h"
#include "platform/long_path.h"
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

bool file_exists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Puts the written replacement in the target's place; false with the thread's last error set
// when it stays where it is. An existing target is replaced so that it keeps its security
// descriptor and attributes, which a move would take from the replacement instead.
bool put_in_place(const std::filesystem::path& replacement, const std::filesystem::path& target,
                  bool& replacement_kept) {
    replacement_kept = false;
    if (file_exists(target)) {
        // Open in another program: neither a replacement nor a move can succeed (and a failed
        // replacement may leave files of its own behind).
        if (file_in_use(target)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return false;
        }
        if (ReplaceFileW(target.c_str(), replacement.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                         nullptr)) {
            return true;
        }
        const DWORD error = GetLastError();
        if (file_exists(target)) {
            SetLastError(error);
            return false;
        }
        // The old file was taken away but the replacement could not get its name: it holds the
        // only copy of the document now, and stays should the move fail too.
        replacement_kept = true;
    }
    return MoveFileExW(replacement.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

Result<void> write_replacement(const std::filesystem::path& path, const Pieces& pieces) {
    // Every file call below gets the target's long form, and so does the replacement next to it.
    std::optional<std::filesystem::path> resolved = resolve_link(long_path(path));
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
    bool kept = false;
    if (written && put_in_place(temporary, target, kept)) return {};
    if (written) error = GetLastError();
    if (!kept) DeleteFileW(temporary.c_str());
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
void ignore_file_size_signal() {}
}  // namespace platform

}  // namespace vyk
