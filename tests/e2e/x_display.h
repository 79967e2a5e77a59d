#pragma once
// A client connection to the test's X server: finding the program's windows, reading their
// pixels, and giving them real pointer and key events through the X test extension, as a person
// at the screen would.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "raster/page_image.h"

struct _XDisplay;  // Xlib's Display

namespace vyk {

using XWindowId = unsigned long;

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    int centre_x() const { return x + width / 2; }
    int centre_y() const { return y + height / 2; }
    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

class XDisplay {
  public:
    explicit XDisplay(const std::string& name);  // ok() is false when it cannot connect
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }

    // A shown top-level window whose class is `window_class`, or whose title contains `title`.
    std::optional<XWindowId> window_of_class(const std::string& window_class) const;
    std::optional<XWindowId> window_titled(const std::string& title_part) const;
    std::vector<std::string> window_titles() const;
    // Where the window lies on the screen; none once it is gone.
    std::optional<ScreenRect> geometry(XWindowId window) const;
    // The window's pixels as 8-bit RGB, rows top to bottom; none when it cannot be read.
    std::optional<PageImage> capture(XWindowId window) const;

    void focus(XWindowId window) const;
    void resize(XWindowId window, int width, int height) const;
    // What a window manager's close button sends: the window's own delete protocol.
    void request_close(XWindowId window) const;
    // The screen's resource database, as xrdb would set it (Xft.dpi for the content scale).
    void set_resources(const std::string& text) const;

    // Gives each character (a Unicode code point) a key of its own in the keyboard map, so that
    // typing it sends a key that stays what it is; xdotool would otherwise change the map for
    // every such character and back again, racing the program's reading of the key.
    void bind_characters(const std::vector<char32_t>& characters) const;

    // Pointer and keys in screen coordinates, through the X test extension.
    void move_pointer(int x, int y) const;
    void button(int number, bool down) const;
    // A key by its X keysym name ("Return", "Delete", "s"), with modifiers held around it
    // ("Control_L", "Shift_L"): pressed with them, then released before them.
    void key_down(const std::string& keysym, const std::vector<std::string>& modifiers) const;
    void key_up(const std::string& keysym, const std::vector<std::string>& modifiers) const;

  private:
    void flush() const;

    ::_XDisplay* display_ = nullptr;
};

}  // namespace vyk
