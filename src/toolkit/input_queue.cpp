#include "toolkit/input_queue.h"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <bitset>
#include <cfloat>

namespace vyk {

// What the frame being handed over took so far.
struct InputQueue::FrameShare {
    bool moved = false;
    bool button = false;
    bool wheel = false;
    bool text = false;
    bool key_went_down = false;
    std::bitset<IM_ARRAYSIZE(ImGuiIO::KeysDown)> keys_changed;
};

namespace {

bool valid_key(int code) {
    return code >= 0 && code < IM_ARRAYSIZE(ImGuiIO::KeysDown);
}

bool valid_button(int button) {
    return button >= 0 && button < ImGuiMouseButton_COUNT;
}

// As the window library's backend of the GUI library reads the modifiers: from the keys down.
void update_modifiers(ImGuiIO& io) {
    auto down = [&io](int left, int right) { return io.KeysDown[left] || io.KeysDown[right]; };
    io.KeyCtrl = down(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL);
    io.KeyShift = down(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT);
    io.KeyAlt = down(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT);
#ifdef _WIN32
    io.KeySuper = false;
#else
    io.KeySuper = down(GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER);
#endif
}

}  // namespace

void InputQueue::add_pointer_move(ImVec2 position) {
    events_.push_back({Kind::PointerMove, position});
}

void InputQueue::add_pointer_leave() {
    events_.push_back({Kind::PointerMove, ImVec2(-FLT_MAX, -FLT_MAX)});
}

void InputQueue::add_button(int button, bool down) {
    if (valid_button(button)) events_.push_back({Kind::Button, {}, button, down});
}

void InputQueue::add_wheel(float horizontal, float vertical) {
    events_.push_back({Kind::Wheel, ImVec2(horizontal, vertical)});
}

void InputQueue::add_key(int code, bool down) {
    if (valid_key(code)) events_.push_back({Kind::Key, {}, code, down});
}

void InputQueue::add_character(unsigned int codepoint) {
    if (codepoint > 0 && codepoint <= IM_UNICODE_CODEPOINT_MAX)
        events_.push_back({Kind::Character, {}, int(codepoint)});
}

void InputQueue::add_text(std::string_view utf8) {
    const char* next = utf8.data();
    const char* const end = utf8.data() + utf8.size();
    while (next < end) {
        unsigned int codepoint = 0;
        const int length = ImTextCharFromUtf8(&codepoint, next, end);
        if (length <= 0) break;
        add_character(codepoint);
        next += length;
    }
}

// A change waits when it would be merged with one the frame took already or be read with keys
// that came only after it: a second button change, a move or a turn of the wheel after a button
// change, a key pressed and released, the keys held with a press let go in its frame, a key
// changed after a button or the wheel, a button after typed characters, or, while a text field
// holds the keyboard, keys and characters in each other's frames (Enter typed after a word must
// not reach the field ahead of the word's letters).
bool InputQueue::fits(const Event& event, const FrameShare& share, const ImGuiIO& io) const {
    // A text field held the keyboard in the last frame.
    const bool typing = GImGui->WantTextInputNextFrame == 1;
    switch (event.kind) {
        case Kind::PointerMove:
        case Kind::Wheel:
            return !share.button;
        case Kind::Button:
            if (buttons_[event.code] == event.down) return true;
            return !(share.button || share.text);
        case Kind::Key:
            if (io.KeysDown[event.code] == event.down) return true;
            if (share.button || share.wheel || share.keys_changed.test(std::size_t(event.code)))
                return false;
            if (!event.down && share.key_went_down) return false;
            return !(typing && share.text);
        case Kind::Character:
            if (share.button || share.wheel || share.moved) return false;
            return !(typing && share.keys_changed.any());
    }
    return true;
}

void InputQueue::apply(const Event& event, FrameShare& share, ImGuiIO& io) {
    switch (event.kind) {
        case Kind::PointerMove:
            pointer_ = event.value;
            share.moved = true;
            break;
        case Kind::Button:
            if (buttons_[event.code] == event.down) break;
            buttons_[event.code] = event.down;
            share.button = true;
            break;
        case Kind::Wheel:
            io.MouseWheelH += event.value.x;
            io.MouseWheel += event.value.y;
            share.wheel = true;
            break;
        case Kind::Key:
            if (event.down) share.key_went_down = true;
            if (io.KeysDown[event.code] == event.down) break;
            io.KeysDown[event.code] = event.down;
            share.keys_changed.set(std::size_t(event.code));
            update_modifiers(io);
            break;
        case Kind::Character:
            io.AddInputCharacter(unsigned(event.code));
            given_characters_.push_back(ImWchar(event.code));
            share.text = true;
            break;
    }
}

void InputQueue::begin_frame(ImGuiIO& io) {
    FrameShare share;
    for (ImWchar c : held_characters_) {
        io.AddInputCharacter(c);
        given_characters_.push_back(c);
        share.text = true;
    }
    held_characters_.clear();
    while (!events_.empty() && fits(events_.front(), share, io)) {
        apply(events_.front(), share, io);
        events_.pop_front();
    }
    if (pointer_) io.MousePos = *pointer_;
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button)
        io.MouseDown[button] = buttons_[button];
}

void InputQueue::end_frame() {
    const ImGuiContext& g = *GImGui;
    const bool field_took_keyboard_now =
        g.ActiveIdIsJustActivated && g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
    // A request to focus the next item (as a text entry makes when it opens) is carried out
    // when the next frame begins.
    const bool focus_on_its_way =
        g.NavMoveSubmitted && (g.NavMoveFlags & ImGuiNavMoveFlags_Tabbing) != 0;
    if (field_took_keyboard_now || focus_on_its_way) {
        held_characters_ = std::move(given_characters_);
    }
    given_characters_.clear();
}

}  // namespace vyk
