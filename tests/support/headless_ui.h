#pragma once
// Real frames of the GUI library with no window and no GPU: a GUI context with the program's
// fonts and styles, a RecordingBackend as its UiContext, and simulated pointer, keys and typed
// text. Input given between frames goes through the window's input queue, as a window's events
// would: in order, each frame taking its share.

#include <imgui.h>

#include <functional>
#include <memory>
#include <string_view>

#include "support/recording_backend.h"
#include "toolkit/input_queue.h"
#include "toolkit/visuals.h"

namespace vyk {

struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

class HeadlessUi {
  public:
    using Build = std::function<void()>;

    // The display in points, at content scale 1.
    explicit HeadlessUi(ImVec2 display_size = ImVec2(1120, 740));
    ~HeadlessUi();
    HeadlessUi(const HeadlessUi&) = delete;
    HeadlessUi& operator=(const HeadlessUi&) = delete;

    RecordingBackend& backend() { return *recording_.backend; }
    const UiContext& ui() const { return recording_.context; }
    ImGuiIO& io() { return ImGui::GetIO(); }

    // One whole frame: the theme, styles and SVG loader the backend recorded are applied, then
    // `build` draws the UI between the GUI library's NewFrame and Render.
    void frame(const Build& build);
    void frames(int count, const Build& build);

    // Pointer, keys and typed text take effect from the next frame on.
    void move_pointer(ImVec2 position);
    void press_pointer(int button = ImGuiMouseButton_Left);
    void release_pointer(int button = ImGuiMouseButton_Left);
    // A click: move there, press in one frame, release in the next (two frames).
    void click(ImVec2 position, const Build& build, int button = ImGuiMouseButton_Left);

    // Keys by GLFW key code, as the window's input backend reports them.
    void key_down(int glfw_key);
    void key_up(int glfw_key);
    void set_modifiers(KeyModifiers modifiers);
    // A key press with modifiers: down in one frame, up (modifiers released) in the next.
    void press_key(int glfw_key, KeyModifiers modifiers, const Build& build);
    // Typed characters (UTF-8).
    void type_text(std::string_view utf8);
    // Events wait in the input queue for later frames.
    bool input_waiting() const { return input_.waiting(); }

  private:
    RecordingUi recording_;
    ImGuiContext* context_;
    InputQueue input_;
    KeyModifiers modifiers_;
    std::unique_ptr<Visuals> visuals_;
};

}  // namespace vyk
