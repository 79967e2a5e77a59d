#include "i18n/path_text.h"

#include <type_traits>

#include "i18n/utf8.h"

namespace vyk {

namespace {
// Paths on POSIX are bytes, by convention UTF-8.
[[maybe_unused]] std::string native_text(const std::string& bytes) {
    return encode_utf8(decode_utf8_lossy(bytes));
}

// Paths on Windows are UTF-16 code units that need not pair up.
[[maybe_unused]] std::string native_text(const std::wstring& units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = char32_t(units[i]) & 0xFFFF;
        bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < units.size()) {
            char32_t next = char32_t(units[i + 1]) & 0xFFFF;
            if (next >= 0xDC00 && next <= 0xDFFF) {
                append_utf8(text, 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        append_utf8(text, high || low ? char32_t(0xFFFD) : c);
    }
    return text;
}
}  // namespace

std::string path_text(const std::filesystem::path& path) {
    return native_text(path.native());
}

std::filesystem::path text_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace vyk
