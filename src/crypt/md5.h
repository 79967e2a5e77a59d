#pragma once
// MD5 message digest (RFC 1321): the hash of the standard security handler's key derivation.

#include <array>
#include <cstdint>
#include <span>

namespace vyk {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest md5(std::span<const std::uint8_t> bytes);

}  // namespace vyk
