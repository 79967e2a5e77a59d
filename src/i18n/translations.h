#pragma once
// The English and French texts of the user interface, keyed by the German text.

#include <array>
#include <cstddef>
#include <string_view>

namespace vyk {

struct Translation {
    std::string_view german;
    std::string_view english;
    std::string_view french;
};

inline constexpr std::size_t TRANSLATION_COUNT = 130;

// The keys are unique, so the order of the rows only affects the speed of the search.
extern const std::array<Translation, TRANSLATION_COUNT> TRANSLATIONS;

}  // namespace vyk
