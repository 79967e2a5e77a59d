/*
 * Reads numbers strictly: the whole text must be consumed, so blanks or trailing characters give
 * none, as does a value out of range.
 */
#include "ocr/ocr_numbers.h"

#include <charconv>
#include <cmath>

namespace vyk {

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    // Only one "+" is dropped; "++5" fails at the second, and a lone "+" leaves nothing to read.
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parse_finite_float(std::string_view text) {
    // from_chars takes no "+"; a second sign after it must still be refused.
    if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" without an error, hence the separate finiteness test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace vyk
