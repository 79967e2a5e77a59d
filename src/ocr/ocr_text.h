#pragma once
// Text helpers for the OCR script's output: what arrives on the pipe is bytes that should be
// UTF-8, and its fields are trimmed of every kind of Unicode white space.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bytes as UTF-8; each maximal invalid sequence becomes one U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Valid UTF-8 without the Unicode white space (White_Space property: tabs, line breaks,
// carriage return, no-break and typographic spaces …) at either end.
std::string_view trim_unicode_space(std::string_view text);

// An unsigned decimal integer within 64 bits: an optional "+", then digits only.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// A finite decimal number in single precision ("12", "-3.5", "+1e2", ".5"); infinities and
// not-a-number are refused, since a word box cannot be placed with them.
std::optional<float> parse_finite_float(std::string_view text);
