#include "platform/script_host.h"

#include <windows.h>

#include <string>

#include "platform/windows/wide.h"

namespace vyk::platform {
int command_too_long_error() {
    return ERROR_FILENAME_EXCED_RANGE;
}

std::string powershell_program() {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Without the system folder no path is safe: the start then fails on a name that no file
    // can have, rather than looking for the program anywhere else.
    if (length == 0 || length >= MAX_PATH) return "<no system folder>";
    return windows::narrow({folder, length}) + "\\WindowsPowerShell\\v1.0\\powershell.exe";
}
}  // namespace vyk::platform
