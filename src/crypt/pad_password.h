#pragma once
// The standard security handler's 32-byte form of a password.

#include <array>
#include <cstdint>
#include <string_view>

namespace vyk {

using PaddedPassword = std::array<std::uint8_t, 32>;

// The 32 bytes published with the handler that fill up every short password.
inline constexpr PaddedPassword PASSWORD_PADDING = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// The text (UTF-8) as Latin-1 bytes, "?" for a character above U+00FF, cut to 32 bytes and
// filled up with the start of PASSWORD_PADDING.
PaddedPassword pad_password(std::string_view text);

}  // namespace vyk
