#include "platform/script_quoting.h"

#include <array>

namespace platform {
namespace {
// The UTF-8 forms of the characters PowerShell takes as a single quote.
constexpr std::array<std::string_view, 5> SINGLE_QUOTES = {"'", "\xE2\x80\x98", "\xE2\x80\x99",
                                                           "\xE2\x80\x9A", "\xE2\x80\x9B"};
}  // namespace

std::string escape_single_quoted(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        bool quote = false;
        for (std::string_view mark : SINGLE_QUOTES) {
            if (text.starts_with(mark)) {
                escaped.append(mark).append(mark);  // doubled, it stands for itself
                text.remove_prefix(mark.size());
                quote = true;
                break;
            }
        }
        if (!quote) {
            escaped += text.front();
            text.remove_prefix(1);
        }
    }
    return escaped;
}

std::string_view script_list_separator() {
    return ", ";
}
}  // namespace platform
