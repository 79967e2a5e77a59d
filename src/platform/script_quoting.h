#pragma once
// Putting values into the built-in scripts: each value stands between single quotes in the
// script, written so that no character of it can end the quoted text, on Windows in PowerShell,
// elsewhere in the POSIX shell.

#include <string>
#include <string_view>

namespace platform {
// The text as it must be written between two single quotes of the platform's script language
// to mean exactly itself: PowerShell doubles each of its single quotation marks (' and the
// typographic ‘ ’ ‚ ‛, which it treats alike); sh writes each ' as '\''.
std::string escape_single_quoted(std::string_view text);

// What stands between the quoted items of a list in a script: PowerShell's ", " inside @( ),
// or the blank between the words of a shell command.
std::string_view script_list_separator();
}  // namespace platform
