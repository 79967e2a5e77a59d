/*
 * Makes valid UTF-8 of raw bytes, trims Unicode white space and reads numbers strictly. Decoding
 * has to come before trimming, because trim_unicode_space takes sequence lengths from the lead
 * bytes without checking them. Trimming in turn comes before the number readers, which refuse
 * surrounding blanks. Nothing here keeps state, and the trimmed result is a view into the caller's
 * text, which must outlive it.
 */
#include "ocr/ocr_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {
constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Only the first continuation byte has a range that depends on the lead; later ones may be
// anything from 0x80 to 0xBF.
struct LeadByte {
    std::size_t continuation_bytes;
    unsigned char first_low;  // allowed range of the first continuation byte
    unsigned char first_high;
};

// The well-formed UTF-8 sequences of Unicode's table 3-7; none for bytes that cannot lead.
std::optional<LeadByte> lead_byte(unsigned char b) {
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) return LeadByte{1, 0x80, 0xBF};
    // A second byte below 0xA0 would be an overlong form. This test and the one for 0xED must
    // precede the wider range below, which includes both.
    if (b == 0xE0) return LeadByte{2, 0xA0, 0xBF};
    if (b == 0xED) return LeadByte{2, 0x80, 0x9F};  // no surrogates
    if (b >= 0xE1 && b <= 0xEF) return LeadByte{2, 0x80, 0xBF};
    if (b == 0xF0) return LeadByte{3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return LeadByte{3, 0x80, 0xBF};
    if (b == 0xF4) return LeadByte{3, 0x80, 0x8F};  // nothing above U+10FFFF
    return std::nullopt;
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point of the valid UTF-8 sequence at the start of text, and its length.
std::pair<char32_t, std::size_t> first_code_point(std::string_view text) {
    auto b = static_cast<unsigned char>(text[0]);
    // The mask on the next line keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two,
    // three or four bytes. E3 80 80 starts with 3 and becomes 0x3000. The text must not be empty.
    std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t i = 1; i < length && i < text.size(); ++i) {
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return {c, length};
}

// Steps back over continuation bytes (binary 10xxxxxx) to the lead byte. The text must not be
// empty, or the size minus one would wrap around.
std::size_t last_code_point_start(std::string_view text) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}
}  // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    // Enough for valid input; a replacement takes three bytes and may stand for a single bad one,
    // so the text can still grow.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            text += char(b);
            ++i;
            continue;
        }
        std::optional<LeadByte> lead = lead_byte(b);
        if (!lead) {
            text += REPLACEMENT;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        unsigned char low = lead->first_low, high = lead->first_high;
        std::size_t taken = 0;
        while (taken < lead->continuation_bytes && end < bytes.size()) {
            auto c = static_cast<unsigned char>(bytes[end]);
            if (c < low || c > high) break;
            // The narrowed range applies to the first continuation byte only.
            low = 0x80, high = 0xBF;
            ++end, ++taken;
        }
        if (taken == lead->continuation_bytes) {
            text.append(bytes.substr(i, end - i));
        } else {
            // E2 82 41 gives one replacement and then "A"; E0 80 80 gives three, as 0x80 is
            // refused after E0 and cannot lead either. A sequence cut off by the end gives one.
            text += REPLACEMENT;  // the offending byte starts the next round
        }
        i = end;
    }
    return text;
}

std::string_view trim_unicode_space(std::string_view text) {
    while (!text.empty()) {
        auto [c, length] = first_code_point(text);
        if (!is_unicode_space(c)) break;
        text.remove_prefix(length);
    }
    // Works from the end by whole code points, since a space such as U+00A0 takes two bytes. Text
    // of nothing but spaces is already empty here.
    while (!text.empty()) {
        std::size_t start = last_code_point_start(text);
        if (!is_unicode_space(first_code_point(text.substr(start)).first)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12a", and the error check refuses 18446744073709551616, one more than
    // 64 bits hold.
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
    // "1e39" is refused as out of range for single precision, while "inf" parses and is stopped
    // only by the finiteness test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
