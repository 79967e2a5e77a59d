// The POSIX side of the script runner: the encoded command against the system's own encoder,
// and values run through the shell itself.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ocr/ocr_script.h"
#include "platform/process.h"
#include "platform/script_host.h"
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

TEST(EncodedCommand, EachOcrBatchIsTheLongestWindowsCommandLineThatIconvAndBase64Allow) {
    using platform::ScriptHost;
    std::ifstream file(std::string(VYK_SOURCE_DIR) + "/assets/scripts/windows/ocr.ps1",
                       std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(file), {}};
    ASSERT_NE(script.find("@@FILES@@"), std::string::npos);
    // Page copies in the temporary folder of a user whose name is not ASCII.
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i) {
        paths.push_back("C:\\Users\\Zoë Müller\\AppData\\Local\\Temp\\Vyk Orvel\\ocr_4242\\page_" +
                        std::to_string(i) + ".png");
    }
    // The command line as Windows gets it, with the script encoded by the system's tools; it
    // is ASCII throughout, so its length in UTF-16 code units is its length in bytes.
    auto independent_length = [&](std::size_t first, std::size_t count) {
        std::string filled = fill_ocr_script(
            script, "de-DE", std::span(paths).subspan(first, count), ScriptHost::PowerShell);
        std::string line = "\"" + platform::powershell_program() +
                           "\" -NoProfile -NonInteractive -ExecutionPolicy Bypass "
                           "-EncodedCommand " +
                           iconv_base64(filled);
        EXPECT_EQ(
            command_size(script_command(filled, ScriptHost::PowerShell), ScriptHost::PowerShell),
            line.size());
        return line.size();
    };
    auto batches = plan_ocr_batches(script, "de-DE", paths, platform::POWERSHELL_COMMAND_LIMIT,
                                    ScriptHost::PowerShell);
    ASSERT_TRUE(batches);
    ASSERT_GE(batches->size(), 2u);
    std::size_t next = 0;
    for (const OcrBatch& batch : *batches) {
        SCOPED_TRACE("batch from page " + std::to_string(batch.first));
        EXPECT_EQ(batch.first, next);
        EXPECT_LE(independent_length(batch.first, batch.count), platform::POWERSHELL_COMMAND_LIMIT);
        if (batch.first + batch.count < paths.size()) {
            EXPECT_GT(independent_length(batch.first, batch.count + 1),
                      platform::POWERSHELL_COMMAND_LIMIT);
        }
        next = batch.first + batch.count;
    }
    EXPECT_EQ(next, paths.size());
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
