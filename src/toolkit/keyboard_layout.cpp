#include "toolkit/keyboard_layout.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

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

// The GUI library sees only whether a key is down when a frame begins, and the window sleeps
// until input comes, so a press and its release that arrive together (a quick tap, a program
// typing) would never be seen. A key pressed since the last frame therefore stays down for one
// frame, and so do the modifiers held when it went down (some programs that type release those
// first); a release waits until that frame is drawn.
struct KeyRelease {
    GLFWwindow* window;
    int code, scancode, mods;
};
struct HeldForAFrame {
    std::array<bool, GLFW_KEY_LAST + 1> pressed{};
    std::vector<KeyRelease> releases;
};
HeldForAFrame& held_for_a_frame() {
    static HeldForAFrame held;
    return held;
}

void hold_modifiers(HeldForAFrame& held, int mods) {
    static constexpr std::array<std::array<int, 3>, 4> MODIFIERS = {{
        {GLFW_MOD_CONTROL, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL},
        {GLFW_MOD_SHIFT, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT},
        {GLFW_MOD_ALT, GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT},
        {GLFW_MOD_SUPER, GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER},
    }};
    for (const auto& [bit, left, right] : MODIFIERS) {
        if ((mods & bit) == 0) continue;
        held.pressed[std::size_t(left)] = true;
        held.pressed[std::size_t(right)] = true;
    }
}

void on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
    int code = key;
    if (key >= 0 && key <= GLFW_KEY_LAST) {
        int& reported = reported_codes()[std::size_t(key)];
        if (action == GLFW_PRESS || reported == NOT_PRESSED)
            reported = printable(key) ? key_for_layout(key, glfwGetKeyName(key, scancode)) : key;
        code = reported;
        if (action == GLFW_RELEASE) reported = NOT_PRESSED;
    }
    HeldForAFrame& held = held_for_a_frame();
    if (code >= 0 && code <= GLFW_KEY_LAST) {
        if (action == GLFW_RELEASE && held.pressed[std::size_t(code)]) {
            held.releases.push_back({window, code, scancode, mods});
            return;
        }
        if (action != GLFW_RELEASE) {
            held.pressed[std::size_t(code)] = true;
            hold_modifiers(held, mods);
        }
    }
    ImGui_ImplGlfw_KeyCallback(window, code, scancode, action == GLFW_REPEAT ? GLFW_PRESS : action,
                               mods);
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

void install_layout_keys(GLFWwindow* window) {
    glfwSetKeyCallback(window, on_key);
}

void release_keys_after_frame() {
    HeldForAFrame& held = held_for_a_frame();
    held.pressed.fill(false);
    for (const KeyRelease& release : std::exchange(held.releases, {}))
        ImGui_ImplGlfw_KeyCallback(release.window, release.code, release.scancode, GLFW_RELEASE,
                                   release.mods);
}

}  // namespace vyk
