#pragma once
// The RC4 stream cipher with a 16-byte key, as the standard security handler uses it for its
// owner and user entries.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vyk {

std::vector<std::uint8_t> rc4(const std::array<std::uint8_t, 16>& key,
                              std::span<const std::uint8_t> bytes);

}  // namespace vyk
