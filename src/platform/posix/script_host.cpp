/*
 * Supplies E2BIG as the command-length error and a fixed Windows path to PowerShell.
 */
#include "platform/script_host.h"

#include <cerrno>

namespace vyk::platform {
int command_too_long_error() {
    return E2BIG;
}

std::string powershell_program() {
    return "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
}
}  // namespace vyk::platform
