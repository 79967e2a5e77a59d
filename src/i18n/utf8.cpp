/*
 * Turns UTF-8 bytes into code points and back, and trims text at its ends. The lossy decoder and
 * the validity check walk the bytes with the same one-sequence decoder, so they agree on what is
 * well formed: the first replaces a bad sequence, the second stops at it. Trimming UTF-8 text
 * passes through code points, while dropping the last character works on the bytes themselves.
 */
#include "i18n/utf8.h"

#include <cstdint>
#include <optional>

namespace vyk {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;

// The valid range of the second byte after a lead byte; later bytes are always 80..BF.
struct LeadByte {
    int length = 0;  // 0: not a lead byte
    std::uint8_t second_min = 0x80;
    std::uint8_t second_max = 0xBF;
};

// Bytes that fall through to the end have length 0: continuation bytes 80..BF, C0 and C1, which
// could only start overlong forms, and F5..FF.
LeadByte classify_lead(std::uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {2};
    // A second byte below A0 would encode a value under U+0800, which has a shorter form; F0
    // starts at 90 for the same reason.
    if (byte == 0xE0) return {3, 0xA0, 0xBF};
    if (byte == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (byte >= 0xE1 && byte <= 0xEF) return {3};
    if (byte == 0xF0) return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {4};
    if (byte == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {};
}

// One scalar value from `bytes` at `i`: its value and the bytes it took, or, for a maximal
// invalid subsequence, no value and the bytes to skip.
struct Decoded {
    std::optional<char32_t> value;
    std::size_t taken;
};

Decoded decode_one(std::string_view bytes, std::size_t i) {
    auto byte = std::uint8_t(bytes[i]);
    if (byte < 0x80) return {byte, 1};
    LeadByte lead = classify_lead(byte);
    if (lead.length == 0) return {std::nullopt, 1};
    // Keeps the payload bits of the lead byte: for length 3 the mask is 0xFF >> 4 = 0x0F. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    char32_t value = byte & (0xFF >> (lead.length + 1));
    std::size_t taken = 1;
    for (; taken < std::size_t(lead.length) && i + taken < bytes.size(); ++taken) {
        auto next = std::uint8_t(bytes[i + taken]);
        std::uint8_t min = taken == 1 ? lead.second_min : 0x80;
        std::uint8_t max = taken == 1 ? lead.second_max : 0xBF;
        // The offending byte is not counted, so the next call reads it afresh: E2 82 41 gives one
        // U+FFFD for two bytes, then "A".
        if (next < min || next > max) break;
        value = (value << 6) | (next & 0x3F);
    }
    // Also reached when the text ends in the middle of a sequence.
    if (taken != std::size_t(lead.length)) return {std::nullopt, taken};
    return {value, taken};
}
}  // namespace

std::u32string decode_utf8_lossy(std::string_view bytes) {
    std::u32string out;
    // Each code point takes at least one byte, so this capacity is enough.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        Decoded decoded = decode_one(bytes, i);
        out.push_back(decoded.value.value_or(REPLACEMENT));
        i += decoded.taken;
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        Decoded decoded = decode_one(bytes, i);
        if (!decoded.value) return false;
        i += decoded.taken;
    }
    return true;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string encode_utf8(std::u32string_view code_points) {
    std::string out;
    out.reserve(code_points.size());
    for (char32_t c : code_points)
        append_utf8(out, c);
    return out;
}

bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The result points into the caller's text and is valid only as long as that is.
std::u32string_view trim_unicode_white_space(std::u32string_view text) {
    while (!text.empty() && is_unicode_white_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_unicode_white_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string trim_white_space(std::string_view text) {
    // Needs a name of its own, because the trimmed view points into it until the encoding is done.
    std::u32string code_points = decode_utf8_lossy(text);
    return encode_utf8(trim_unicode_white_space(code_points));
}

void drop_last_character(std::string& text) {
    // For "é" (C3 A9) the loop removes A9 and the line after it C3. Empty text stays empty.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace vyk
