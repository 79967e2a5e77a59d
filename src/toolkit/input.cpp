#include "toolkit/input.h"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <array>
#include <span>

namespace vyk {

namespace {

// The key codes of the frame's input that stand for a key. Printable keys arrive already
// translated to the key their layout gives (toolkit/keyboard_layout.h), so "+" typed on a German
// keyboard is the number block's plus code here.
std::span<const int> key_codes(Key key) {
    static constexpr std::array<int, 1> S = {GLFW_KEY_S};
    static constexpr std::array<int, 2> ENTER = {GLFW_KEY_ENTER, GLFW_KEY_KP_ENTER};
    static constexpr std::array<int, 1> A = {GLFW_KEY_A};
    static constexpr std::array<int, 1> O = {GLFW_KEY_O};
    static constexpr std::array<int, 1> Z = {GLFW_KEY_Z};
    static constexpr std::array<int, 1> R = {GLFW_KEY_R};
    static constexpr std::array<int, 1> L = {GLFW_KEY_L};
    static constexpr std::array<int, 1> PLUS = {GLFW_KEY_KP_ADD};
    static constexpr std::array<int, 1> EQUALS = {GLFW_KEY_EQUAL};
    static constexpr std::array<int, 2> MINUS = {GLFW_KEY_MINUS, GLFW_KEY_KP_SUBTRACT};
    static constexpr std::array<int, 2> DIGIT0 = {GLFW_KEY_0, GLFW_KEY_KP_0};
    static constexpr std::array<int, 1> DELETE = {GLFW_KEY_DELETE};
    static constexpr std::array<int, 1> BACKSPACE = {GLFW_KEY_BACKSPACE};
    static constexpr std::array<int, 1> ESCAPE = {GLFW_KEY_ESCAPE};
    static constexpr std::array<int, 1> DOWN = {GLFW_KEY_DOWN};
    static constexpr std::array<int, 1> UP = {GLFW_KEY_UP};
    switch (key) {
        case Key::S:
            return S;
        case Key::Enter:
            return ENTER;
        case Key::A:
            return A;
        case Key::O:
            return O;
        case Key::Z:
            return Z;
        case Key::R:
            return R;
        case Key::L:
            return L;
        case Key::Plus:
            return PLUS;
        case Key::Equals:
            return EQUALS;
        case Key::Minus:
            return MINUS;
        case Key::Digit0:
            return DIGIT0;
        case Key::Delete:
            return DELETE;
        case Key::Backspace:
            return BACKSPACE;
        case Key::Escape:
            return ESCAPE;
        case Key::ArrowDown:
            return DOWN;
        case Key::ArrowUp:
            return UP;
    }
    return {};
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

Sensed sense_click_and_drag(const char* id, ImVec2 size) {
    Sensed sensed;
    const bool released_over = ImGui::InvisibleButton(id, size);
    const ImGuiID item = ImGui::GetItemID();
    sensed.hovered = ImGui::IsItemHovered();

    // A press that turned into a drag is no click, even when it ends over the same rectangle.
    const bool dragged = ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
    sensed.clicked = released_over && !(ImGui::IsMouseReleased(ImGuiMouseButton_Left) && dragged);

    // The drag is reported once, in the frame it passes the threshold; the GUI library keeps the
    // mark with the window until the press ends.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const bool active = ImGui::IsItemActive();
    const bool reported = storage->GetBool(item, false);
    const bool dragging = active && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    sensed.drag_started = dragging && !reported;
    storage->SetBool(item, active && (reported || dragging));
    return sensed;
}

}  // namespace vyk
