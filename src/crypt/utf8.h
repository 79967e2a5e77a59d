#pragma once
// UTF-8 text as Unicode scalar values, for the single-byte encodings of passwords and PDF text.

#include <string>
#include <string_view>

// The scalar values of text; each byte that does not begin a well-formed sequence (bad lead
// bytes, stray or missing continuation bytes, overlong forms, surrogates, values above
// U+10FFFF) becomes one U+FFFD.
std::u32string decode_utf8(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);
