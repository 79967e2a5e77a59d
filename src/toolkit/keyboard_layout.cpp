#include "toolkit/keyboard_layout.h"

#include <GLFW/glfw3.h>

#include <array>
#include <cstring>

namespace vyk {

namespace {

bool printable(int key) {
    return (key >= GLFW_KEY_APOSTROPHE && key <= GLFW_KEY_GRAVE_ACCENT) ||
           key == GLFW_KEY_WORLD_1 || key == GLFW_KEY_WORLD_2;
}

bool letter_or_digit_place(int key) {
    return (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) || (key >= GLFW_KEY_0 && key <= GLFW_KEY_9);
}

// The key that types `c` on a US keyboard, or the number block's plus for "+"; none for others.
int key_typing(char c) {
    if (c >= 'a' && c <= 'z') return GLFW_KEY_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return GLFW_KEY_A + (c - 'A');
    if (c >= '0' && c <= '9') return GLFW_KEY_0 + (c - '0');
    switch (c) {
        case '`':
            return GLFW_KEY_GRAVE_ACCENT;
        case '-':
            return GLFW_KEY_MINUS;
        case '=':
            return GLFW_KEY_EQUAL;
        case '[':
            return GLFW_KEY_LEFT_BRACKET;
        case ']':
            return GLFW_KEY_RIGHT_BRACKET;
        case '\\':
            return GLFW_KEY_BACKSLASH;
        case ',':
            return GLFW_KEY_COMMA;
        case ';':
            return GLFW_KEY_SEMICOLON;
        case '\'':
            return GLFW_KEY_APOSTROPHE;
        case '.':
            return GLFW_KEY_PERIOD;
        case '/':
            return GLFW_KEY_SLASH;
        case '+':
            return GLFW_KEY_KP_ADD;
        default:
            return GLFW_KEY_UNKNOWN;
    }
}

constexpr int NOT_PRESSED = GLFW_KEY_LAST + 1;

// Per key of the window system, the code its last press was reported as, so that its repeats
// and its release reach the same key even when the layout changes while it is held.
std::array<int, GLFW_KEY_LAST + 1>& reported_codes() {
    static std::array<int, GLFW_KEY_LAST + 1> codes = [] {
        std::array<int, GLFW_KEY_LAST + 1> all;
        all.fill(NOT_PRESSED);
        return all;
    }();
    return codes;
}

}  // namespace

int key_for_layout(int key, const char* typed) {
    if (!printable(key)) return key;
    if (typed && std::strlen(typed) == 1) {
        const int typing = key_typing(typed[0]);
        if (typing != GLFW_KEY_UNKNOWN) return typing;
    }
    return letter_or_digit_place(key) ? key : GLFW_KEY_UNKNOWN;
}

int layout_key_code(int key, int scancode, int action) {
    if (key < 0 || key > GLFW_KEY_LAST) return key;
    int& reported = reported_codes()[std::size_t(key)];
    if (action == GLFW_PRESS || reported == NOT_PRESSED)
        reported = printable(key) ? key_for_layout(key, glfwGetKeyName(key, scancode)) : key;
    const int code = reported;
    if (action == GLFW_RELEASE) reported = NOT_PRESSED;
    return code;
}

}  // namespace vyk
