#pragma once
// The line protocol of the built-in scripts: how their standard output is cut into lines and
// each line into fields.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace vyk {

// One raw line (without its line feed) as the parsers see it: decoded as UTF-8 with invalid
// sequences replaced by U+FFFD, any byte-order marks at its start removed, white space trimmed
// at both ends (so a carriage return goes too).
std::string clean_output_line(std::string_view raw);

// Reads the pipe through an 8 KiB buffer until the end of the output or a read error, and
// hands every line, cleaned, to `on_line`; a last line without a line feed counts. Stops early
// when `on_line` answers false.
void read_output_lines(platform::OutputPipe& pipe,
                       const std::function<bool(std::string line)>& on_line);

// A line split at "|" into at most three fields; the third keeps the rest of the line, further
// "|" included. Fields the line does not have are absent.
struct LineFields {
    std::string_view kind;
    std::optional<std::string_view> second;
    std::optional<std::string_view> rest;
};
LineFields split_line_fields(std::string_view line);

}  // namespace vyk
