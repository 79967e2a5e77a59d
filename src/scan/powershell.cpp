/*
 * A script passes through here in two steps: placeholders are filled with values, which the caller
 * escapes for the host's quoting, and the finished text is wrapped into a command that
 * start_process can run. For PowerShell that wrapping is UTF-16LE and then base64, so the script's
 * own quotes and line breaks never meet the command line's quoting rules; the POSIX shell gets the
 * text as it is.
 */
#include "scan/powershell.h"

#include <algorithm>

#include "i18n/utf8.h"
#include "platform/command_line.h"

namespace vyk {

std::vector<std::uint8_t> encode_utf16le(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // One UTF-8 byte yields at most one code unit, so two bytes for each input byte are enough.
    bytes.reserve(text.size() * 2);
    auto put_unit = [&](char32_t unit) {
        bytes.push_back(std::uint8_t(unit & 0xFF));
        bytes.push_back(std::uint8_t(unit >> 8));
    };
    for (char32_t c : decode_utf8_lossy(text)) {
        if (c < 0x10000) {
            put_unit(c);
        } else {
            // Above U+FFFF a surrogate pair is needed, ten bits in each half. U+1F600 gives offset
            // 0xF600, so D83D and DE00, written as 3D D8 00 DE.
            char32_t offset = c - 0x10000;
            put_unit(0xD800 + (offset >> 10));
            put_unit(0xDC00 + (offset & 0x3FF));
        }
    }
    return bytes;
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
    static constexpr char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(ALPHABET[(group >> shift) & 63]);
    }
    // One or two bytes left over are padded with zero bits: "M" becomes "TQ==", "Ma" becomes
    // "TWE=".
    std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t group = bytes[i] << 16;
        if (left == 2) group |= bytes[i + 1] << 8;
        out.push_back(ALPHABET[(group >> 18) & 63]);
        out.push_back(ALPHABET[(group >> 12) & 63]);
        out.push_back(left == 2 ? ALPHABET[(group >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

ScriptCommand powershell_command(std::string_view script, const std::string& program) {
    return {program,
            {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-EncodedCommand",
             encode_base64(encode_utf16le(script))}};
}

ScriptCommand posix_shell_command(std::string_view script) {
    return {"/bin/sh", {"-c", std::string(script)}};
}

ScriptCommand script_command(std::string_view script, platform::ScriptHost host) {
    return host == platform::ScriptHost::PowerShell ? powershell_command(script)
                                                    : posix_shell_command(script);
}

std::size_t command_size(const ScriptCommand& command, platform::ScriptHost host) {
    if (host == platform::ScriptHost::PowerShell) {
        // Encoding yields two bytes per code unit, hence the halving; a character outside the
        // 16-bit range counts as two.
        return encode_utf16le(platform::windows_command_line(command.program, command.arguments))
                   .size() /
               2;
    }
    std::size_t longest = command.program.size();
    for (const std::string& argument : command.arguments)
        longest = std::max(longest, argument.size());
    return longest;
}

namespace {
// PowerShell ends a single-quoted literal at any of ' ‘ ’ ‚ ‛ (U+2018 to U+201B are E2 80 98 to
// E2 80 9B in UTF-8) and reads each of them doubled as one literal character.
std::string double_powershell_quotes(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\'') {
            out += "''";
        } else if (value.substr(i, 2) == "\xE2\x80" && i + 2 < value.size() &&
                   std::uint8_t(value[i + 2]) >= 0x98 && std::uint8_t(value[i + 2]) <= 0x9B) {
            std::string_view quote = value.substr(i, 3);
            out += quote;
            out += quote;
            // With the loop's own increment this skips all three bytes of the quote, already
            // written twice.
            i += 2;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

std::string escape_shell_quotes(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\'') {
            // Inside single quotes the shell has no escape character, so O'Brien must become
            // O'\''Brien.
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    return out;
}
}  // namespace

std::string escape_for_script(std::string_view value, platform::ScriptHost host) {
    return host == platform::ScriptHost::PowerShell ? double_powershell_quotes(value)
                                                    : escape_shell_quotes(value);
}

std::string fill_placeholders(std::string_view script, std::span<const Placeholder> placeholders) {
    std::string filled;
    filled.reserve(script.size());
    std::size_t at = 0;
    while (at < script.size()) {
        // The first match in the caller's order wins, so a name that begins with another
        // placeholder's name must stand before it.
        const auto found =
            std::find_if(placeholders.begin(), placeholders.end(),
                         [&](const auto& p) { return script.substr(at).starts_with(p.name); });
        // An empty name matches everywhere but would advance by nothing; copying a character
        // instead keeps the loop moving.
        if (found == placeholders.end() || found->name.empty()) {
            filled += script[at++];
        } else {
            filled += found->value;
            at += found->name.size();
        }
    }
    return filled;
}

std::variant<platform::ChildProcess, platform::OsError> run_powershell(std::string_view script) {
    ScriptCommand command = script_command(script);
    return platform::start_process(command.program, command.arguments);
}

}  // namespace vyk
