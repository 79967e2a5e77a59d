#include "platform/temp_folder.h"

#include <windows.h>

#include <optional>

#include "platform/job_folders.h"

namespace vyk {

namespace platform {

namespace {
constexpr const wchar_t* APP_FOLDER_NAME = L"Vyk Orvel";

// A folder is ours to use when it is a real folder, not a link or junction to one. (The
// system's temporary folder is the user's own on Windows.)
std::optional<OsError> make_own_folder(const std::filesystem::path& folder) {
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return OsError{static_cast<int>(GetLastError())};
    }
    DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return OsError{static_cast<int>(GetLastError())};
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return OsError{ERROR_DIRECTORY};
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return OsError{ERROR_CANT_RESOLVE_FILENAME};
    return std::nullopt;
}
}  // namespace

std::variant<std::filesystem::path, OsError> app_temp_folder() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return OsError{static_cast<int>(GetLastError())};
    std::filesystem::path folder = std::filesystem::path(buffer) / APP_FOLDER_NAME;
    if (auto failure = make_own_folder(folder)) return *failure;
    return folder;
}

std::variant<std::filesystem::path, OsError> make_job_folder(const std::string& name) {
    return make_listed_job_folder(
        [&]() -> FolderMade {
            auto app_folder = app_temp_folder();
            if (auto* failure = std::get_if<OsError>(&app_folder)) return *failure;
            // The name is UTF-8; the path keeps it as UTF-16.
            std::filesystem::path folder =
                std::get<std::filesystem::path>(app_folder) /
                std::filesystem::path(std::u8string(name.begin(), name.end()));
            if (auto failure = make_own_folder(folder)) return *failure;
            return folder;
        },
        ERROR_CANCELLED);
}

}  // namespace platform

}  // namespace vyk
