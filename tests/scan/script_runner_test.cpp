// How a built-in script is handed to its interpreter, and how placeholder values are kept
// inside their quotes.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/process.h"
#include "scan/output_lines.h"
#include "scan/powershell.h"

namespace {
// What the system's own tools make of the text: iconv to UTF-16LE, then base64 in one line.
std::string iconv_base64(const std::string& text) {
    std::string command = "printf '%s' '" +
                          escape_for_script(text, platform::ScriptHost::PosixShell) +
                          "' | iconv -f UTF-8 -t UTF-16LE | base64 -w0";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

// What a child process prints, line by line.
std::vector<std::string> output_of(const ScriptCommand& command) {
    auto started = platform::start_process(command.program, command.arguments);
    auto& child = std::get<platform::ChildProcess>(started);
    auto pipe = child.take_output();
    std::vector<std::string> lines;
    read_output_lines(*pipe, [&](std::string line) {
        lines.push_back(std::move(line));
        return true;
    });
    child.wait();
    return lines;
}
}  // namespace

TEST(EncodedCommand, MatchesIconvAndBase64ForEveryPaddingAndNonAsciiText) {
    for (std::string text :
         std::vector<std::string>{"", "a", "ab", "abc", "L 'DONE'\n", "C:\\Users\\Zoë\\Bilder – 1",
                                  "Straße €", "𝄞 above U+FFFF", std::string(1000, 'x') + "é"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(encode_base64(encode_utf16le(text)), iconv_base64(text));
    }
}

TEST(EncodedCommand, GivesTwoBytesPerCodeUnitLowByteFirst) {
    EXPECT_EQ(encode_utf16le("A"), (std::vector<std::uint8_t>{0x41, 0x00}));
    EXPECT_EQ(encode_utf16le("€"), (std::vector<std::uint8_t>{0xAC, 0x20}));
    // A character above U+FFFF becomes a surrogate pair: four bytes.
    EXPECT_EQ(encode_utf16le("\xF0\x9D\x84\x9E"),
              (std::vector<std::uint8_t>{0x34, 0xD8, 0x1E, 0xDD}));
    // Padding by the remainder of the byte count divided by three: 0, 1, 2 give "", "==", "=".
    EXPECT_EQ(encode_base64(std::vector<std::uint8_t>{1, 2, 3}), "AQID");
    EXPECT_EQ(encode_base64(std::vector<std::uint8_t>{1, 2, 3, 4}), "AQIDBA==");
    EXPECT_EQ(encode_base64(std::vector<std::uint8_t>{1, 2, 3, 4, 5}), "AQIDBAU=");
}

TEST(EncodedCommand, PowerShellGetsExactlyTheSixArguments) {
    ScriptCommand command = powershell_command("L 'DONE'");
    EXPECT_EQ(command.program, "powershell.exe");
    EXPECT_EQ(
        command.arguments,
        (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                  "-EncodedCommand", encode_base64(encode_utf16le("L 'DONE'"))}));
}

TEST(ScriptQuoting, PowerShellDoublesEveryKindOfSingleQuote) {
    using platform::ScriptHost;
    EXPECT_EQ(escape_for_script("it's", ScriptHost::PowerShell), "it''s");
    EXPECT_EQ(escape_for_script("''", ScriptHost::PowerShell), "''''");
    // PowerShell also ends a literal at the typographic quotes U+2018 to U+201B.
    EXPECT_EQ(escape_for_script("O\u2019Brien \u2018x\u201B", ScriptHost::PowerShell),
              "O\u2019\u2019Brien \u2018\u2018x\u201B\u201B");
    EXPECT_EQ(escape_for_script("\u201C$(x)\u201D", ScriptHost::PowerShell), "\u201C$(x)\u201D");
}

TEST(ScriptQuoting, ShellValuesComeBackUnchangedAndRunNothing) {
    for (std::string value :
         std::vector<std::string>{"plain", "it's", "'", "''", "$(echo run)", "`echo run`", "%d %%",
                                  "a\\'b", "line\nbreak", "; echo run #", "\"$HOME\""}) {
        SCOPED_TRACE(value);
        std::string script =
            "printf '%s|\\n' '" + escape_for_script(value, platform::ScriptHost::PosixShell) + "'";
        std::vector<std::string> lines = output_of(posix_shell_command(script));
        std::string joined;
        for (const auto& line : lines)
            joined += (joined.empty() ? "" : "\n") + line;
        EXPECT_EQ(joined, value + "|");
    }
}
