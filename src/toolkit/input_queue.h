#pragma once
// The window's input in the order it came, handed to the GUI library a frame at a time. This
// version of the library sees only how things stand when a frame begins: the pointer's last
// position, the buttons and keys down, the characters typed. Events that share a frame would be
// merged, so a stroke released and followed by a move to the tool bar would end at the tool
// bar, and characters typed right after a click would reach the frame of the click. Each frame
// therefore takes the events up to the first one that would merge with what it took already
// (at most one button change a frame); the rest wait for the following frames.

#include <imgui.h>

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

namespace vyk {

class InputQueue {
  public:
    // The pointer moved to `position`, in the window's coordinates.
    void add_pointer_move(ImVec2 position);
    // The pointer left the window.
    void add_pointer_leave();
    void add_button(int button, bool down);
    void add_wheel(float horizontal, float vertical);
    // A key by the code the GUI library reads it by; a press of a key that is down already (a
    // repeat) presses it again when a shortcut took it out of a frame.
    void add_key(int code, bool down);
    void add_character(unsigned int codepoint);
    void add_text(std::string_view utf8);

    // Before the GUI library's frame begins, after the window's own backend has read its state:
    // this frame's share of the events goes into `io`. The pointer and the buttons are the
    // queue's; until the first pointer event the position in `io` is left as it is.
    void begin_frame(ImGuiIO& io);
    // After the frame: a text field that is about to take the keyboard, or took it only in this
    // frame, has not seen the characters of this frame yet; they are given again in the next.
    void end_frame();
    // Events, or characters, wait for a later frame.
    bool waiting() const { return !events_.empty() || !held_characters_.empty(); }

  private:
    enum class Kind : unsigned char { PointerMove, Button, Wheel, Key, Character };
    struct Event {
        Kind kind;
        ImVec2 value;  // the position, or the wheel's turn
        int code = 0;  // the button, key or character
        bool down = false;
    };
    struct FrameShare;

    bool fits(const Event& event, const FrameShare& share, const ImGuiIO& io) const;
    void apply(const Event& event, FrameShare& share, ImGuiIO& io);

    std::deque<Event> events_;
    std::optional<ImVec2> pointer_;
    bool buttons_[ImGuiMouseButton_COUNT] = {};
    std::vector<ImWchar> given_characters_;  // in the frame being drawn
    std::vector<ImWchar> held_characters_;   // for the next frame, ahead of the queue
};

}  // namespace vyk
