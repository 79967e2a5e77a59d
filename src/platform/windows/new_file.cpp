/*
 * Replaces whatever file stands at a path with a new one, written and closed through a Win32
 * handle carried as an integer; a failing step returns the system's error code.
 */
#include "platform/new_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/long_path.h"

namespace vyk::platform {

std::variant<std::intptr_t, OsError> NewFile::create_handle(const std::filesystem::path& path) {
    const std::filesystem::path system_path = long_path(path);
    if (!DeleteFileW(system_path.c_str())) {
        DWORD error = GetLastError();
        // Nothing to delete is fine; if the folder is missing, CreateFileW below reports it.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return OsError{int(error)};
        }
    }
    // CREATE_NEW fails if the name has been taken again since the delete; share mode 0 keeps other
    // opens out until close_handle.
    HANDLE file = CreateFileW(system_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return OsError{int(GetLastError())};
    return reinterpret_cast<std::intptr_t>(file);
}

std::optional<OsError> NewFile::write_handle(std::intptr_t handle,
                                             std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so 2.5 GiB takes at least three calls.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(handle), bytes.data(), chunk, &written, nullptr)) {
            return OsError{int(GetLastError())};
        }
        bytes = bytes.subspan(written);
    }
    return std::nullopt;
}

std::optional<OsError> NewFile::close_handle(std::intptr_t handle) {
    if (!CloseHandle(reinterpret_cast<HANDLE>(handle))) return OsError{int(GetLastError())};
    return std::nullopt;
}

}  // namespace vyk::platform
