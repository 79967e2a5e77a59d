#pragma once
// The numbers in the OCR script's output lines.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vyk {

// An unsigned decimal integer within 64 bits: an optional "+", then digits only.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// A finite decimal number in single precision ("12", "-3.5", "+1e2", ".5"); infinities and
// not-a-number are refused, since a word box cannot be placed with them.
std::optional<float> parse_finite_float(std::string_view text);

}  // namespace vyk
