#include "platform/file_in_use.h"

#include <windows.h>

namespace vyk {

namespace platform {
// Asking for the right to delete, while granting others everything, fails exactly when some
// other handle does not share deletion.
bool file_in_use(const std::filesystem::path& path) {
    HANDLE file =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}
}  // namespace platform

}  // namespace vyk
