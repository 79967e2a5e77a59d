#pragma once
// Which program runs the built-in scripts on this platform: Windows PowerShell, or the POSIX
// shell running the scripts' twins. Both forms of the runner are part of the shared code; this
// is the one place that picks between them.

namespace vyk {

namespace platform {
enum class ScriptHost { PowerShell, PosixShell };

#ifdef _WIN32
inline constexpr ScriptHost SCRIPT_HOST = ScriptHost::PowerShell;
#else
inline constexpr ScriptHost SCRIPT_HOST = ScriptHost::PosixShell;
#endif
}  // namespace platform

}  // namespace vyk
