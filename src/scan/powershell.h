#pragma once
// Starting a built-in script: on Windows a hidden powershell.exe that gets the script as an
// encoded command, on POSIX the script's shell twin run by /bin/sh. Either way the caller gets
// the running child with its standard output on a pipe, or the start error.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/process.h"
#include "platform/script_host.h"

namespace vyk {

struct ScriptCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// Each UTF-16 code unit of the UTF-8 text as two bytes, low byte first; no byte-order mark.
std::vector<std::uint8_t> encode_utf16le(std::string_view text);

// Standard base64 with "=" padding and no line breaks.
std::string encode_base64(std::span<const std::uint8_t> bytes);

// powershell.exe (by its full path) with its six arguments, the last one the encoded script.
ScriptCommand powershell_command(std::string_view script,
                                 const std::string& program = platform::powershell_program());

// /bin/sh running the script text.
ScriptCommand posix_shell_command(std::string_view script);

// The command that runs a script on the given host.
ScriptCommand script_command(std::string_view script,
                             platform::ScriptHost host = platform::SCRIPT_HOST);

// How long the command is in the measure of the host's limit (platform::command_limit): the
// UTF-16 code units of the whole Windows command line, or the bytes of the longest argument
// (the script) for the POSIX shell.
std::size_t command_size(const ScriptCommand& command,
                         platform::ScriptHost host = platform::SCRIPT_HOST);

// A value made safe to stand between the single quotes of a script literal, so that it cannot
// end the literal: PowerShell reads a doubled quote (its typographic quotes included) as one
// quote; the shell gets '\'' (end the literal, an escaped quote, open a new literal).
std::string escape_for_script(std::string_view value,
                              platform::ScriptHost host = platform::SCRIPT_HOST);

// One placeholder of a built-in script and the text that takes its place.
struct Placeholder {
    std::string_view name;
    std::string value;
};

// The script with every occurrence of each placeholder replaced by its value, in one pass over
// the script's own text: an inserted value is never searched again, so a value that holds a
// placeholder's name cannot change another part of the script.
std::string fill_placeholders(std::string_view script, std::span<const Placeholder> placeholders);

// Starts the script; returns as soon as the process exists.
std::variant<platform::ChildProcess, platform::OsError> run_powershell(std::string_view script);

}  // namespace vyk
