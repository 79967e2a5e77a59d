#include "i18n/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vyk {

// A name shortened one character at a time never ends in part of a character.
TEST(DropLastCharacter, TakesTheWholeSequenceOfTheLastCharacter) {
    struct Case {
        std::string text, left;
    };
    for (const Case& c : {Case{"", ""}, Case{"a", ""}, Case{"ab", "a"}, Case{"aé", "a"},
                          Case{"a€", "a"}, Case{"é😀", "é"}, Case{"😀", ""}}) {
        std::string text = c.text;
        drop_last_character(text);
        EXPECT_EQ(text, c.left) << c.text;
    }
}

}  // namespace vyk
