// The command line that starts a script on Windows, for a script with characters outside ASCII
// and above U+FFFF, against an encoder of its own: iconv to UTF-16LE and base64 in one line,
// run on the fixture when the build was set up. And which powershell.exe it starts.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/windows/wide.h"
#include "scan/output_lines.h"
#include "scan/powershell.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace vyk {

namespace {
const std::string PLANTED_ANSWER = "planted powershell.exe ran";

// A copy of this test program named powershell.exe answers as a planted program would, and ends.
const bool ACTED_AS_PLANTED = [] {
    auto arguments = platform::process_arguments();
    if (arguments.empty() || fs::path(arguments.front()).filename() != "powershell.exe") {
        return false;
    }
    std::printf("%s\n", PLANTED_ANSWER.c_str());
    std::fflush(stdout);
    std::exit(0);
}();

fs::path own_path() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length));
}

// Where Windows' own program search finds powershell.exe: the program's folder first.
fs::path searched_powershell() {
    wchar_t found[MAX_PATH];
    DWORD length = SearchPathW(nullptr, L"powershell.exe", nullptr, MAX_PATH, found, nullptr);
    return length > 0 && length < MAX_PATH ? fs::path(std::wstring(found, length)) : fs::path();
}

// Removes the planted copies whichever way the test ends.
struct Planted {
    std::vector<fs::path> files;
    ~Planted() {
        std::error_code ignored;
        for (const fs::path& file : files)
            fs::remove(file, ignored);
    }
};
}  // namespace

TEST(PowerShellCommand, MatchesAnIndependentEncoderForNonAsciiScripts) {
    const auto path =
        std::filesystem::path(VYK_SOURCE_DIR) / "tests" / "scan" / "powershell_script.txt";
    std::ifstream file(path, std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(file),
                             std::istreambuf_iterator<char>()};
    ASSERT_NE(script.find("\xF0\x9F\x98\x80"), std::string::npos) << "the fixture lost its U+1F600";

    const ScriptCommand command = script_command(script);
    EXPECT_EQ(command.arguments, (std::vector<std::string>{
                                     "-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass",
                                     "-EncodedCommand", VYK_POWERSHELL_FIXTURE_BASE64}));
}

TEST(PowerShellCommand, IsTheSystemsPowerShellByItsFullPath) {
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(script_command("L 'DONE'").program, platform::windows::narrow({system, length}) +
                                                      "\\WindowsPowerShell\\v1.0\\powershell.exe");
}

TEST(PowerShellCommand, APowerShellBesideTheProgramOrInTheCurrentFolderIsNotStarted) {
    TempDir current;
    Planted planted;
    for (const fs::path& folder : {own_path().parent_path(), current.path()}) {
        fs::copy_file(own_path(), folder / "powershell.exe", fs::copy_options::overwrite_existing);
        planted.files.push_back(folder / "powershell.exe");
    }
    // The plant works: the system's search would pick the copy beside the program.
    ASSERT_TRUE(fs::equivalent(searched_powershell(), planted.files.front()));

    fs::path before = fs::current_path();
    fs::current_path(current.path());
    auto started = run_powershell("Write-Output 'hello'");
    fs::current_path(before);

    std::vector<std::string> lines;
    if (auto* child = std::get_if<platform::ChildProcess>(&started)) {
        auto pipe = child->take_output();
        ASSERT_TRUE(pipe);
        read_output_lines(*pipe, [&](std::string line) {
            lines.push_back(std::move(line));
            return true;
        });
        child->wait();
    }
    for (const std::string& line : lines)
        EXPECT_NE(line, PLANTED_ANSWER);
}

}  // namespace vyk
