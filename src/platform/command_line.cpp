/*
 * Holds backslashes back until the next character shows whether they must be doubled, so that
 * splitting the line returns the same arguments.
 */
#include "platform/command_line.h"

namespace vyk::platform {
namespace {
void append_argument(std::string& line, const std::string& argument) {
    // An empty argument needs quotes too, or it would vanish between the blanks.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        line += argument;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Two backslashes before a quote become five, the last escaping the quote.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, '\\');
    line += '"';
}
}  // namespace

std::string windows_command_line(const std::string& program,
                                 const std::vector<std::string>& arguments) {
    std::string line = "\"" + program + "\"";
    for (const std::string& argument : arguments) {
        line += ' ';
        append_argument(line, argument);
    }
    return line;
}
}  // namespace vyk::platform
