#pragma once
// The command line Windows hands a new process: one text that the child's C runtime splits into
// its arguments again. Built here, apart from the process start, so that its length can be
// known (and checked) before anything is started, on any platform.

#include <string>
#include <vector>

namespace vyk::platform {
// The program in quotes (a file name holds no quote), then each argument after a blank: bare
// when it has no blank and no quote, else in quotes with each quote escaped and backslashes
// doubled where they come before a quote. UTF-8 in, UTF-8 out.
std::string windows_command_line(const std::string& program,
                                 const std::vector<std::string>& arguments);
}  // namespace vyk::platform
