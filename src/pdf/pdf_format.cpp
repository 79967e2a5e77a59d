/*
 * Turns numbers and texts into bytes at the end of a buffer. append_format walks the pattern once,
 * copies the literal parts and lets the next argument write itself in the form its placeholder
 * asks for. Arguments match placeholders by position, so their number, order and kind must agree
 * with the pattern; the asserts check this.
 */
#include "pdf/pdf_format.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace vyk {

void append_text(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void append_fixed(Bytes& out, float value, int decimals) {
    // std::to_chars rounds the exact binary value and ignores the locale.
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return;  // only for values of more than 60 digits
    out.insert(out.end(), buffer, result.ptr);
}

void FormatArg::append_plain(Bytes& out) const {
    switch (kind_) {
        case Kind::Text:
            append_text(out, text_);
            return;
        case Kind::Real:
            // Without a precision a real number is written as a whole one: 2.6 becomes 3.
            vyk::append_fixed(out, real_, 0);
            return;
        // The magnitude is stored without its sign, so the minus goes first and the digits share
        // the unsigned path.
        case Kind::Negative:
            out.push_back('-');
            [[fallthrough]];
        case Kind::Unsigned: {
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude_);
            out.insert(out.end(), buffer, result.ptr);
            return;
        }
    }
}

void FormatArg::append_fixed(Bytes& out, int decimals) const {
    assert(kind_ == Kind::Real);
    vyk::append_fixed(out, real_, decimals);
}

void FormatArg::append_zero_padded(Bytes& out, int digits) const {
    assert(kind_ == Kind::Unsigned);
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude_);
    int length = int(result.ptr - buffer);
    // 1234 at ten digits gets six zeros. A longer number is written whole: max stops a negative
    // count from turning into a huge size.
    out.insert(out.end(), std::size_t(std::max(0, digits - length)), '0');
    out.insert(out.end(), buffer, result.ptr);
}

void append_format(Bytes& out, std::string_view pattern, std::initializer_list<FormatArg> args) {
    const FormatArg* next = args.begin();
    std::size_t at = 0;
    while (at < pattern.size()) {
        std::size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            append_text(out, pattern.substr(at));
            break;
        }
        append_text(out, pattern.substr(at, open - at));
        std::size_t close = pattern.find('}', open);
        assert(close != std::string_view::npos && next != args.end());
        std::string_view form = pattern.substr(open + 1, close - open - 1);
        if (form.empty()) {
            next->append_plain(out);
        } else if (form.starts_with(":.")) {
            // Reads a single digit as the precision, so ":.2" gives 2 decimals.
            next->append_fixed(out, form[2] - '0');
        } else {
            assert(form == ":010");
            next->append_zero_padded(out, 10);
        }
        ++next;
        at = close + 1;
    }
    assert(next == args.end());
}

}  // namespace vyk
