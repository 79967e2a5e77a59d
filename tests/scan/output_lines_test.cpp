// Cutting a script's output into clean lines and fields.

#include <gtest/gtest.h>

#include <string>

#include "scan/output_lines.h"

namespace vyk {

TEST(OutputLine, IsCleanedOfMarksAndWhiteSpace) {
    // DONE stands in a literal of its own after the byte order mark because the escape \xBF would
    // otherwise take the D as another hex digit. A sequence cut off at the end gives one
    // replacement character, but the three bytes of a surrogate give one each.
    struct Case {
        std::string raw, clean;
    } cases[] = {
        {"DONE", "DONE"},
        {"DONE\r", "DONE"},
        {"\xEF\xBB\xBF"
         "DONE",
         "DONE"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF DEVICE|a|b \r", "DEVICE|a|b"},
        {"\t PAGE|x|300\xC2\xA0\xE3\x80\x80", "PAGE|x|300"},  // no-break and ideographic spaces
        {"ERROR|1|bad \xFF byte", "ERROR|1|bad \xEF\xBF\xBD byte"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate is not UTF-8
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clean_output_line(c.raw), c.clean) << c.raw;
}

TEST(OutputLine, SplitsIntoAtMostThreeFields) {
    // An absent field and an empty one differ: "DEVICE|id" has no rest, "DEVICE|id|" has an empty
    // rest. Only the first two bars separate, so the rest keeps its own.
    struct Case {
        std::string line, kind;
        std::optional<std::string> second, rest;
    } cases[] = {
        {"DONE", "DONE", std::nullopt, std::nullopt},
        {"DEVICE|id", "DEVICE", "id", std::nullopt},
        {"DEVICE|id|", "DEVICE", "id", ""},
        {"DEVICE|id|A|B|C", "DEVICE", "id", "A|B|C"},
        {"|", "", "", std::nullopt},
        {"", "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        LineFields fields = split_line_fields(c.line);
        EXPECT_EQ(fields.kind, c.kind) << c.line;
        EXPECT_EQ(fields.second, c.second) << c.line;
        EXPECT_EQ(fields.rest, c.rest) << c.line;
    }
}

}  // namespace vyk
