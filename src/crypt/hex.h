#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace vyk {

// Each byte as two lowercase hexadecimal digits; no bytes give the empty text.
std::string to_hex(std::span<const std::uint8_t> bytes);

}  // namespace vyk
