#include "i18n/language.h"

#include <array>
#include <string>
#include <utility>

namespace vyk {

namespace {

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only A to Z are folded, so a non-ASCII byte can never turn into a letter of a code.
std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// "de" matches "de", "de-DE" and "de_AT", but not "deu".
bool names_language(std::string_view code, std::string_view letters) {
    if (!code.starts_with(letters)) return false;
    return code.size() == letters.size() || code[letters.size()] == '-' ||
           code[letters.size()] == '_';
}

}  // namespace

std::optional<Language> parse_language_code(std::string_view code) {
    static constexpr std::array<std::pair<std::string_view, Language>, 3> CODES = {{
        {"de", Language::German},
        {"en", Language::English},
        {"fr", Language::French},
    }};
    const std::string normalised = ascii_lower(trim(code));
    for (const auto& [letters, language] : CODES) {
        if (names_language(normalised, letters)) return language;
    }
    return std::nullopt;
}

}  // namespace vyk
