#include "toolkit/keyboard_layout.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace vyk {

// The window system names printable keys by their place on a US keyboard; these are the keys
// German, English and French keyboards give there, and what the shortcuts see of them.
TEST(KeyboardLayout, PrintableKeysCountAsWhatTheyType) {
    struct Case {
        const char* layout_key;
        int place;
        const char* typed;
        int key;
    };
    const Case cases[] = {
        {"German +", GLFW_KEY_RIGHT_BRACKET, "+", GLFW_KEY_KP_ADD},
        {"German -", GLFW_KEY_SLASH, "-", GLFW_KEY_MINUS},
        {"German Z", GLFW_KEY_Y, "z", GLFW_KEY_Z},
        {"German ß", GLFW_KEY_MINUS, "ß", GLFW_KEY_UNKNOWN},
        {"German dead acute", GLFW_KEY_EQUAL, nullptr, GLFW_KEY_UNKNOWN},
        {"German 0", GLFW_KEY_0, "0", GLFW_KEY_0},
        {"English =", GLFW_KEY_EQUAL, "=", GLFW_KEY_EQUAL},
        {"English -", GLFW_KEY_MINUS, "-", GLFW_KEY_MINUS},
        {"French =", GLFW_KEY_EQUAL, "=", GLFW_KEY_EQUAL},
        {"French -", GLFW_KEY_6, "-", GLFW_KEY_MINUS},
        {"French )", GLFW_KEY_MINUS, ")", GLFW_KEY_UNKNOWN},
        {"French à", GLFW_KEY_0, "à", GLFW_KEY_0},
        {"French &", GLFW_KEY_1, "&", GLFW_KEY_1},
        {"French A", GLFW_KEY_Q, "a", GLFW_KEY_A},
        {"French Z", GLFW_KEY_W, "z", GLFW_KEY_Z},
        {"Russian ф", GLFW_KEY_A, "ф", GLFW_KEY_A},
        {"Delete", GLFW_KEY_DELETE, nullptr, GLFW_KEY_DELETE},
        {"number block +", GLFW_KEY_KP_ADD, "+", GLFW_KEY_KP_ADD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_for_layout(c.place, c.typed), c.key) << c.layout_key;
}

}  // namespace vyk
