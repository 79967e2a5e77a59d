// The POSIX side of the script runner: the encoded command against the system's own encoder,
// and values run through the shell itself.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/process.h"
#include "scan/output_lines.h"
#include "scan/powershell.h"

namespace vyk {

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

}  // namespace vyk
