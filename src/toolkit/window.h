#pragma once
// The window shell: one native window with an OpenGL 3 renderer and the GUI library, driven by
// a reactive loop that draws a frame only for input, a repaint request or a repaint deadline.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "ui_port/ui_context.h"

namespace vyk {

struct WindowIcon {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width × height RGBA quadruples, rows top to bottom
};

struct WindowOptions {
    std::string app_id;  // the application id (on X11 the WM_CLASS)
    std::string title;
    float inner_width_pt = 0, inner_height_pt = 0;
    float min_inner_width_pt = 0, min_inner_height_pt = 0;
    WindowIcon icon;
    bool activate = true;       // the window takes the keyboard focus when it opens
    bool always_below = false;  // the window stays below all other windows
};

// The application object: the toolkit calls both callbacks once per frame, in this order.
class AppCallbacks {
  public:
    virtual ~AppCallbacks() = default;
    virtual void apply_job_messages(const UiContext& ui) = 0;
    virtual void build_frame_ui(const UiContext& ui) = 0;
};

// Called once, before the first frame, with the context the application keeps.
using AppFactory = std::function<std::unique_ptr<AppCallbacks>(const UiContext& ui)>;

// Opens the window, makes the application and runs frames until the window has closed. Fails
// with the description of the failure when the window or its renderer cannot be made.
Result<void> run_toolkit(const WindowOptions& options, AppFactory create_app);

}  // namespace vyk
