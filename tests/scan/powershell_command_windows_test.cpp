// The command line that starts a script on Windows, for a script with characters outside ASCII
// and above U+FFFF, against an encoder of its own: iconv to UTF-16LE and base64 in one line,
// run on the fixture when the build was set up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scan/powershell.h"

namespace vyk {

TEST(PowerShellCommand, MatchesAnIndependentEncoderForNonAsciiScripts) {
    const auto path =
        std::filesystem::path(VYK_SOURCE_DIR) / "tests" / "scan" / "powershell_script.txt";
    std::ifstream file(path, std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    ASSERT_NE(script.find("\xF0\x9F\x98\x80"), std::string::npos) << "the fixture lost its U+1F600";

    const ScriptCommand command = script_command(script);
    EXPECT_EQ(command.program, "powershell.exe");
    EXPECT_EQ(command.arguments, (std::vector<std::string>{
                                     "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                     "-EncodedCommand", VYK_POWERSHELL_FIXTURE_BASE64}));
}

}  // namespace vyk
