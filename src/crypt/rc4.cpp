/*
 * XORs the bytes with the RC4 keystream: the key shuffles a 256-byte permutation, which then
 * yields one keystream byte per input byte. A second call with the same key restores the input.
 */
#include "crypt/rc4.h"

#include <numeric>
#include <utility>

namespace vyk {

std::vector<std::uint8_t> rc4(const std::array<std::uint8_t, 16>& key,
                              std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 256> s;
    std::iota(s.begin(), s.end(), std::uint8_t(0));
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        j = std::uint8_t(j + s[i] + key[i % key.size()]);
        std::swap(s[i], s[j]);
    }

    std::vector<std::uint8_t> out(bytes.size());
    std::uint8_t i = 0;
    j = 0;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        i = std::uint8_t(i + 1);
        j = std::uint8_t(j + s[i]);
        std::swap(s[i], s[j]);
        // The cast wraps the sum at 256, keeping the index inside s.
        out[n] = bytes[n] ^ s[std::uint8_t(s[i] + s[j])];
    }
    return out;
}

}  // namespace vyk
