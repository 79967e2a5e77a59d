/*
 * Bytes from a script's pipe are gathered until a line feed completes a line, which is cleaned and
 * handed on; split_line_fields then cuts such a line at its bars.
 */
#include "scan/output_lines.h"

#include <array>

#include "i18n/utf8.h"

namespace vyk {

std::string clean_output_line(std::string_view raw) {
    std::u32string code_points = decode_utf8_lossy(raw);
    std::u32string_view text = code_points;
    // U+FEFF is not Unicode white space, so the trim below would leave it in front of the first
    // field.
    while (!text.empty() && text.front() == 0xFEFF)
        text.remove_prefix(1);
    return encode_utf8(trim_unicode_white_space(text));
}

void read_output_lines(platform::OutputPipe& pipe,
                       const std::function<bool(std::string line)>& on_line) {
    std::array<char, 8192> buffer;
    std::string pending;
    for (;;) {
        std::optional<std::size_t> count = pipe.read(buffer);
        if (!count || *count == 0) break;
        pending.append(buffer.data(), *count);
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            if (!on_line(clean_output_line(std::string_view(pending).substr(start, end - start)))) {
                return;
            }
        }
        // The unfinished tail waits for the next read: "PAGE|a\nDO" then "NE\n" gives "PAGE|a" and
        // "DONE".
        pending.erase(0, start);
    }
    if (!pending.empty()) on_line(clean_output_line(pending));
}

// The fields are views into the line, which must outlive them. "PAGE|" has an empty second field,
// "PAGE" has none.
LineFields split_line_fields(std::string_view line) {
    LineFields fields;
    std::size_t first_bar = line.find('|');
    fields.kind = line.substr(0, first_bar);
    if (first_bar == std::string_view::npos) return fields;
    std::string_view after = line.substr(first_bar + 1);
    std::size_t second_bar = after.find('|');
    fields.second = after.substr(0, second_bar);
    if (second_bar != std::string_view::npos) fields.rest = after.substr(second_bar + 1);
    return fields;
}

}  // namespace vyk
