// Child processes with a standard-output pipe, as Windows starts them. The children are this
// test program itself, started with one of the roles below.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/arguments.h"
#include "platform/process.h"
#include "support/read_all.h"

namespace vyk {

namespace {
const std::string PRINT_ARGUMENTS = "--child-print-arguments";
const std::string READ_INPUT = "--child-read-input";
const std::string HOLD_OUTPUT = "--child-hold-output";
const std::string SLEEP = "--child-sleep";

std::string own_path() {
    return platform::process_arguments().front();
}

// A grandchild that shares this child's standard output and outlives it unless it is ended.
void start_sleeping_grandchild() {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring line =
        L"\"" + std::wstring(program) + L"\" " + std::wstring(SLEEP.begin(), SLEEP.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    PROCESS_INFORMATION started{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

// Runs before the tests: a child does its part and ends.
const bool ACTED_AS_CHILD = [] {
    auto arguments = platform::process_arguments();
    if (arguments.size() < 2) return false;
    const std::string& role = arguments[1];
    if (role == PRINT_ARGUMENTS) {
        for (std::size_t i = 2; i < arguments.size(); ++i)
            std::printf("[%s]", arguments[i].c_str());
    } else if (role == READ_INPUT) {
        while (std::getchar() != EOF) {
        }
        std::fputs("to-stderr\n", stderr);
        std::printf("end\n");
    } else if (role == HOLD_OUTPUT) {
        start_sleeping_grandchild();
        std::printf("started\n");
        std::fflush(stdout);
        Sleep(60000);
    } else if (role == SLEEP) {
        Sleep(60000);
    } else {
        return false;
    }
    std::fflush(stdout);
    std::exit(0);
}();

std::string output_of(const std::vector<std::string>& arguments) {
    auto started = platform::start_process(own_path(), arguments);
    auto& child = std::get<platform::ChildProcess>(started);
    auto pipe = child.take_output();
    EXPECT_TRUE(pipe);
    EXPECT_FALSE(child.take_output());  // the pipe is handed out once
    std::string text = pipe ? read_all(*pipe) : "";
    EXPECT_TRUE(child.wait());
    return text;
}
}  // namespace

// Blanks, quotes, backslashes before quotes and at the end, an empty argument and characters
// outside the ANSI code page all reach the child as they were.
TEST(WindowsChildProcess, PassesEveryArgumentAsItIs) {
    EXPECT_EQ(output_of({PRINT_ARGUMENTS, "two words", "it's \"quoted\"", "", "C:\\a b\\",
                         "back\\\\\"slash", "%PATH%", "Zo\u00eb \u20ac \U0001F600"}),
              "[two words][it's \"quoted\"][][C:\\a b\\][back\\\\\"slash][%PATH%]"
              "[Zo\u00eb \u20ac \U0001F600]");
}

TEST(WindowsChildProcess, ReadsNothingFromStandardInputAndShowsNoStandardError) {
    EXPECT_EQ(output_of({READ_INPUT}), "end\r\n");
}

TEST(WindowsChildProcess, AMissingProgramIsAStartError) {
    auto started = platform::start_process("vyk-orvel-no-such-program.exe", {});
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(started));
    EXPECT_EQ(std::get<platform::OsError>(started).code, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(std::get<platform::OsError>(started).text().find("(os error 2)"), std::string::npos);
}

TEST(WindowsChildProcess, TerminateEndsTheChildAndWhatItStarted) {
    // The grandchild keeps the pipe open; the output ends only when it is gone too.
    auto started = platform::start_process(own_path(), {HOLD_OUTPUT});
    auto& child = std::get<platform::ChildProcess>(started);
    auto pipe = child.take_output();
    char buffer[64];
    ASSERT_GT(pipe->read(buffer).value_or(0), 0u);
    auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(child.terminate());
    EXPECT_EQ(read_all(*pipe), "");
    EXPECT_TRUE(child.wait());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

}  // namespace vyk
