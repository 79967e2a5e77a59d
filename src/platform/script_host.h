#pragma once
// Which program runs the built-in scripts on this platform: Windows PowerShell, or the POSIX
// shell running the scripts' twins. Both forms of the runner are part of the shared code; this
// is the one place that picks between them, and that knows how long a command each host takes.

#include <cstddef>
#include <string>

namespace vyk {

namespace platform {
enum class ScriptHost { PowerShell, PosixShell };

#ifdef _WIN32
inline constexpr ScriptHost SCRIPT_HOST = ScriptHost::PowerShell;
#else
inline constexpr ScriptHost SCRIPT_HOST = ScriptHost::PosixShell;
#endif

// The longest command that still starts a script, in the measure of `command_size`
// (scan/powershell.h): a Windows command line holds at most 32767 UTF-16 code units with its
// terminating null; Linux takes one argument (the shell's script) of at most 32 pages of 4 KiB
// with its terminating null.
inline constexpr std::size_t POWERSHELL_COMMAND_LIMIT = 32766;
inline constexpr std::size_t POSIX_SHELL_COMMAND_LIMIT = 131071;

constexpr std::size_t command_limit(ScriptHost host = SCRIPT_HOST) {
    return host == ScriptHost::PowerShell ? POWERSHELL_COMMAND_LIMIT : POSIX_SHELL_COMMAND_LIMIT;
}

// The error code the system gives a command over that limit (ERROR_FILENAME_EXCED_RANGE on
// Windows, E2BIG on Linux): what a script too long for any command reports.
int command_too_long_error();

// Windows PowerShell by its full path in the system folder, so that no powershell.exe in the
// program's own folder or the current folder is started in its place. Where there is no
// Windows, the path a standard installation has, for measuring commands only.
std::string powershell_program();
}  // namespace platform

}  // namespace vyk
