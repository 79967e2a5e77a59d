// How a built-in script is handed to its interpreter, and how placeholder values are kept
// inside their quotes. (The POSIX shell's side: script_runner_posix_test.cpp.)

#include <gtest/gtest.h>

#include <string>

#include "scan/powershell.h"

namespace vyk {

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
    EXPECT_EQ(command.program, platform::powershell_program());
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

}  // namespace vyk
