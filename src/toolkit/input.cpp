#include "toolkit/input.h"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <span>

namespace vyk {

namespace {

// The key codes of the frame's input that stand for each key; GLFW_KEY_UNKNOWN fills the place
// of a key with one code. Printable keys arrive already translated to the key their layout gives
// (toolkit/keyboard_layout.h), so "+" typed on a German keyboard is the number block's plus code
// here.
struct KeyCodes {
    Key key;
    std::array<int, 2> codes;
};

constexpr auto KEY_CODES = std::to_array<KeyCodes>({
    {Key::S, {GLFW_KEY_S, GLFW_KEY_UNKNOWN}},
    {Key::Enter, {GLFW_KEY_ENTER, GLFW_KEY_KP_ENTER}},
    {Key::A, {GLFW_KEY_A, GLFW_KEY_UNKNOWN}},
    {Key::O, {GLFW_KEY_O, GLFW_KEY_UNKNOWN}},
    {Key::Z, {GLFW_KEY_Z, GLFW_KEY_UNKNOWN}},
    {Key::R, {GLFW_KEY_R, GLFW_KEY_UNKNOWN}},
    {Key::L, {GLFW_KEY_L, GLFW_KEY_UNKNOWN}},
    {Key::Plus, {GLFW_KEY_KP_ADD, GLFW_KEY_UNKNOWN}},
    {Key::Equals, {GLFW_KEY_EQUAL, GLFW_KEY_UNKNOWN}},
    {Key::Minus, {GLFW_KEY_MINUS, GLFW_KEY_KP_SUBTRACT}},
    {Key::Digit0, {GLFW_KEY_0, GLFW_KEY_KP_0}},
    {Key::Delete, {GLFW_KEY_DELETE, GLFW_KEY_UNKNOWN}},
    {Key::Backspace, {GLFW_KEY_BACKSPACE, GLFW_KEY_UNKNOWN}},
    {Key::Escape, {GLFW_KEY_ESCAPE, GLFW_KEY_UNKNOWN}},
    {Key::ArrowDown, {GLFW_KEY_DOWN, GLFW_KEY_UNKNOWN}},
    {Key::ArrowUp, {GLFW_KEY_UP, GLFW_KEY_UNKNOWN}},
});

std::span<const int> key_codes(Key key) {
    const auto row = std::ranges::find(KEY_CODES, key, &KeyCodes::key);
    if (row == KEY_CODES.end()) return {};
    return {row->codes.begin(), std::ranges::find(row->codes, GLFW_KEY_UNKNOWN)};
}

// The GUI library reads a key as pressed from its down time; a key marked up with no down time
// is gone for every widget of this frame, and stays up until the window reports it again (a
// press, or a repeat of the held key).
void take_out(int code) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[code] = false;
    io.KeysDownDuration[code] = -1.0f;
}

}  // namespace

bool take_key_press(Key key, bool command) {
    const ImGuiIO& io = ImGui::GetIO();
    // AltGr, with which a German keyboard types "}", "~", "@" or "€", is Ctrl+Alt to the window
    // system: a key with Alt held is the text field's, never a shortcut.
    if (io.KeyAlt || io.KeyCtrl != command) return false;
    bool pressed = false;
    for (int code : key_codes(key)) {
        if (!ImGui::IsKeyPressed(code, true)) continue;
        take_out(code);
        pressed = true;
    }
    return pressed;
}

bool text_field_wants_keyboard() {
    return ImGui::GetIO().WantTextInput;
}

std::optional<ImVec2> pointer_in_window() {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    if (!ImGui::IsMousePosValid(&pointer)) return std::nullopt;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const bool inside = pointer.x >= viewport->Pos.x && pointer.y >= viewport->Pos.y &&
                        pointer.x < viewport->Pos.x + viewport->Size.x &&
                        pointer.y < viewport->Pos.y + viewport->Size.y;
    if (!inside) return std::nullopt;
    return pointer;
}

bool any_pointer_button_released() {
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button)
        if (ImGui::IsMouseReleased(button)) return true;
    return false;
}

}  // namespace vyk
