#pragma once
// UTF-8 text as Unicode scalar values. Text from outside (script output, files, paths) is read
// lossily: every invalid sequence becomes U+FFFD, so what follows always works on well-formed
// text.

#include <string>
#include <string_view>

namespace vyk {

// The code points of `bytes`; each maximal invalid subsequence gives one U+FFFD.
std::u32string decode_utf8_lossy(std::string_view bytes);

// UTF-8 of the code points.
std::string encode_utf8(std::u32string_view code_points);
void append_utf8(std::string& out, char32_t code_point);

// Whether the bytes are well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view bytes);

// White space in the Unicode sense (the White_Space property).
bool is_unicode_white_space(char32_t c);

// `text` without white space at either end.
std::u32string_view trim_unicode_white_space(std::u32string_view text);

// UTF-8 `text` without white space at either end (invalid sequences become U+FFFD).
std::string trim_white_space(std::string_view text);

// Removes the last character of UTF-8 `text`: its continuation bytes and the byte they follow.
void drop_last_character(std::string& text);

}  // namespace vyk
