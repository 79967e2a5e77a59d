// Child processes with a standard-output pipe.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/process.h"
#include "platform/script_host.h"
#include "support/read_all.h"

namespace vyk {

namespace {
platform::ChildProcess start(const std::string& script) {
    auto started = platform::start_process("/bin/sh", {"-c", script});
    return std::move(std::get<platform::ChildProcess>(started));
}
}  // namespace

TEST(ChildProcess, PipesStandardOutputOnlyWithArgumentsPassedAsTheyAre) {
    auto started = platform::start_process(
        "printf", {"%s|%s|%s\\n", "two words", "it's \"quoted\" $HOME", ""});
    auto& child = std::get<platform::ChildProcess>(started);
    auto pipe = child.take_output();
    ASSERT_TRUE(pipe);
    EXPECT_FALSE(child.take_output());  // the pipe is handed out once
    EXPECT_EQ(read_all(*pipe), "two words|it's \"quoted\" $HOME|\n");
    EXPECT_TRUE(child.wait());
}

TEST(ChildProcess, ReadsNothingFromStandardInputAndShowsNoStandardError) {
    auto child = start("echo to-stderr >&2; cat; echo end");
    auto pipe = child.take_output();
    EXPECT_EQ(read_all(*pipe), "end\n");
    EXPECT_TRUE(child.wait());
}

TEST(ChildProcess, AMissingProgramIsAStartError) {
    auto started = platform::start_process("vyk-orvel-no-such-program", {});
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(started));
    EXPECT_EQ(std::get<platform::OsError>(started).code, ENOENT);
    EXPECT_NE(std::get<platform::OsError>(started).text().find("(os error 2)"), std::string::npos);
}

TEST(ChildProcess, RunsInItsOwnProcessGroup) {
    // The fifth field of /proc/PID/stat is the process group.
    auto child = start("cut -d ' ' -f 5 /proc/$$/stat; echo $$");
    auto pipe = child.take_output();
    std::string text = read_all(*pipe);
    child.wait();
    auto newline = text.find('\n');
    EXPECT_EQ(text.substr(0, newline + 1), text.substr(newline + 1));
    EXPECT_NE(text.substr(newline + 1), std::to_string(::getpgrp()) + "\n");
}

TEST(ChildProcess, TerminateEndsTheWholeGroup) {
    // The grandchild keeps the pipe open; the output ends only when it is gone too.
    auto child = start("sleep 60 & echo started; wait");
    auto pipe = child.take_output();
    char buffer[64];
    ASSERT_GT(pipe->read(buffer).value_or(0), 0u);
    auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(child.terminate());
    EXPECT_EQ(read_all(*pipe), "");
    EXPECT_TRUE(child.wait());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
}

TEST(ChildProcess, TheShellTakesAScriptOfTheHostsLimitAndNotOneByteMore) {
    // A script of nothing but a comment, exactly as long as the limit allows.
    std::string script = "#" + std::string(platform::POSIX_SHELL_COMMAND_LIMIT - 1, 'x');
    auto child = start(script);
    EXPECT_TRUE(child.wait());
    auto too_long = platform::start_process("/bin/sh", {"-c", script + "x"});
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(too_long));
    EXPECT_EQ(std::get<platform::OsError>(too_long).code, platform::command_too_long_error());
}

}  // namespace vyk
