// Reading a script's output from a real pipe, written by the POSIX shell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "scan/output_lines.h"

namespace vyk {

TEST(OutputLine, ReadsEveryLineOfAPipeAcrossBufferEnds) {
    std::string long_line(20000, 'x');
    // The doubled backslashes leave the escapes for the shell's printf to expand. The last line
    // has no line feed, so it must be delivered when the pipe ends.
    auto started = platform::start_process(
        "/bin/sh",
        {"-c", "printf 'one\\r\\n\\n'; printf '%s\\n' " + long_line + "; printf 'last'"});
    auto& child = std::get<platform::ChildProcess>(started);
    auto pipe = child.take_output();
    ASSERT_TRUE(pipe);
    std::vector<std::string> lines;
    read_output_lines(*pipe, [&](std::string line) {
        lines.push_back(std::move(line));
        return true;
    });
    // Waiting comes after the pipe is read to its end, since a child blocked on a full pipe would
    // never exit.
    EXPECT_TRUE(child.wait());
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", long_line, "last"}));
}

}  // namespace vyk
