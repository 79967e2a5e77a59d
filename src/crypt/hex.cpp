/*
 * Turns bytes into hexadecimal text through a digit table, high half first, so 0x0a becomes "0a".
 */
#include "crypt/hex.h"

namespace vyk {

std::string to_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(DIGITS[b >> 4]);
        text.push_back(DIGITS[b & 0x0f]);
    }
    return text;
}

}  // namespace vyk
