#pragma once
// The toolkit's shared context. Any thread may ask for a repaint through it; textures and the
// window commands are for the user-interface thread. The window shell and the headless test
// harness each provide a `UiBackend`; nothing here knows the window system or the GUI library.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "raster/page_image.h"

namespace vyk {

// A GPU texture made from a page image; released when the last reference goes. Its id is what
// the GUI library draws with.
class Texture {
  public:
    virtual ~Texture() = default;
    virtual void* id() const = 0;
    virtual std::uint32_t width() const = 0;
    virtual std::uint32_t height() const = 0;
    virtual const std::string& name() const = 0;
};
using UiTexture = std::shared_ptr<Texture>;

// One captured window picture: 8-bit RGBA, rows from top to bottom.
struct CapturedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};
using CaptureCallback = std::function<void(const CapturedImage&)>;

enum class ThemePreference : std::uint8_t { System, Light, Dark };

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

// What the application sets of one theme's style; sizes in points. Everything else keeps the
// GUI library's defaults.
struct ToolkitStyle {
    float button_padding_x = 12, button_padding_y = 5;
    float min_widget_height = 28;
    float body_text_size = 14.5f;  // body and button text
    float small_text_size = 12.5f;
    float corner_radius = 6;  // widgets at rest, hovered and pressed
    float inactive_outline_width = 1;
    Rgba8 inactive_outline;
    Rgba8 inactive_fill;
    float selection_stroke_width = 1;
    Rgba8 selection_stroke;
    Rgba8 selection_fill;
    Rgba8 panel_fill;
};

class UiBackend {
  public:
    virtual ~UiBackend() = default;
    // Any thread.
    virtual void request_repaint() = 0;
    virtual void request_repaint_after(std::chrono::milliseconds delay) = 0;
    // User-interface thread only. The image is Gray8, Rgb8 or Rgba8.
    virtual UiTexture load_texture(const std::string& name, const PageImage& image) = 0;
    virtual void set_theme_preference(ThemePreference preference) = 0;
    virtual void set_styles(const ToolkitStyle& light, const ToolkitStyle& dark) = 0;
    virtual bool dark_visuals() const = 0;     // the visuals of the current frame are dark
    virtual void install_svg_loader() = 0;     // does nothing when one is installed already
    virtual bool close_requested() const = 0;  // this frame's input holds a close request
    virtual void close_window() = 0;           // any thread
    virtual void cancel_close() = 0;
    // While `reason` is not empty, the end of the user's session (signing out, shutting down)
    // waits: the system is told the reason and the window gets a close request instead.
    virtual void hold_session_end(std::string reason) = 0;
    virtual void capture(CaptureCallback callback) = 0;
    virtual std::vector<std::filesystem::path> dropped_files() = 0;  // since the last frame
};

// A cheap, copyable handle on the backend; copies share it.
class UiContext {
  public:
    UiContext() = default;
    explicit UiContext(std::shared_ptr<UiBackend> backend) : backend_(std::move(backend)) {}

    void request_repaint() const;
    void request_repaint_after(std::chrono::milliseconds delay) const;
    UiTexture load_texture(const std::string& name, const PageImage& image) const;
    void set_theme_preference(ThemePreference preference) const;
    void set_styles(const ToolkitStyle& light, const ToolkitStyle& dark) const;
    bool dark_visuals() const;
    void install_svg_loader() const;
    bool close_requested() const;
    void close_window() const;
    void cancel_close() const;
    void hold_session_end(std::string reason) const;
    void capture(CaptureCallback callback) const;
    std::vector<std::filesystem::path> dropped_files() const;

    UiBackend* backend() const { return backend_.get(); }

  private:
    std::shared_ptr<UiBackend> backend_;
};

}  // namespace vyk
