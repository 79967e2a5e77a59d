#pragma once
// The languages of the user interface. The values are the ones stored in settings.txt and in
// UI_LANGUAGE.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vyk {

enum class Language : std::uint8_t { German = 0, English = 1, French = 2 };

// The language of a tag or code such as "de-DE", "en_GB" or "fr" (surrounding white space and
// letter case ignored); none for any other language.
std::optional<Language> parse_language_code(std::string_view code);

}  // namespace vyk
