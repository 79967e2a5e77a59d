#include "platform/script_quoting.h"

namespace platform {
std::string escape_single_quoted(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\'') {
            escaped += "'\\''";  // end the quotes, an escaped quote, quotes again
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string_view script_list_separator() {
    return " ";
}
}  // namespace platform
