#include "platform/environment.h"

#include <windows.h>
// The known folders need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/wide.h"

namespace vyk {

namespace platform {
std::optional<std::string> environment_variable(const char* name) {
    std::wstring wide_name = windows::widen(name);
    std::wstring value(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                               static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        // Too small a buffer: the answer is the size needed, terminator included.
        if (length >= value.size()) {
            value.resize(length);
            continue;
        }
        value.resize(length);
        return windows::narrow(value);
    }
}

std::optional<std::filesystem::path> known_documents_folder() {
    PWSTR path = nullptr;
    HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path) folder = std::filesystem::path(path);
    CoTaskMemFree(path);  // also when the call failed
    return folder;
}
}  // namespace platform

}  // namespace vyk
