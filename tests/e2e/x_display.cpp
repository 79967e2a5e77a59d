/*
 * Acts as an Xlib client for tests: it looks up windows, copies their pixels and injects pointer
 * and key events. Lookups by class or title go through one list of the root window's viewable
 * children, and the id they return is what the other window methods take. They share the
 * connection in display_, so ok() has to be checked before the first call. Methods that send
 * changes or events finish with flush(), so the server has handled them before the next step.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>

namespace vyk {

namespace {

// Errors about windows that vanish between listing and asking (a dialog closing) are expected.
int ignore_x_errors(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process; returning lets a failed call report through its own
    // return value, which the lookups below check.
    return 0;
}

bool is_viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

std::string utf8_title(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length 1024 counts 32-bit units, so up to 4096 bytes are read. A missing property also
    // returns Success, without data, and leaves the title to the older WM_NAME below.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain) {
            title = plain;
            XFree(plain);
        }
    }
    return title;
}

// XQueryTree lists children from the bottom of the stack to the top, so when several windows
// match, the lookups return the lowest one.
std::vector<Window> shown_top_levels(Display* display) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        if (is_viewable(display, children[i])) windows.push_back(children[i]);
    }
    if (children) XFree(children);
    return windows;
}

// 0xFF00 gives 8. The test for a non-zero mask also ends the loop for a mask of 0, which gives 0.
int shift_of(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

XDisplay::XDisplay(const std::string& name) {
    XSetErrorHandler(ignore_x_errors);
    display_ = XOpenDisplay(name.c_str());
}

XDisplay::~XDisplay() {
    if (display_) XCloseDisplay(display_);
}

void XDisplay::flush() const {
    // XSync waits for the server to process the requests, where XFlush would only send them; False
    // keeps queued events.
    XSync(display_, False);
}

std::optional<XWindowId> XDisplay::window_of_class(const std::string& window_class) const {
    for (Window window : shown_top_levels(display_)) {
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint)) continue;
        const bool match = hint.res_class && window_class == hint.res_class;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        if (match) return window;
    }
    return std::nullopt;
}

std::optional<XWindowId> XDisplay::window_titled(const std::string& title_part) const {
    for (Window window : shown_top_levels(display_)) {
        if (utf8_title(display_, window).find(title_part) != std::string::npos) return window;
    }
    return std::nullopt;
}

std::vector<std::string> XDisplay::window_titles() const {
    std::vector<std::string> titles;
    for (Window window : shown_top_levels(display_))
        titles.push_back(utf8_title(display_, window));
    return titles;
}

std::optional<ScreenRect> XDisplay::geometry(XWindowId window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes hold a position relative to the parent, so the window's own origin is
    // translated to the root's coordinates.
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return ScreenRect{x, y, attributes.width, attributes.height};
}

std::optional<PageImage> XDisplay::capture(XWindowId window) const {
    auto area = geometry(window);
    if (!area || area->width <= 0 || area->height <= 0) return std::nullopt;
    // The read fails, giving null, when the window is not viewable or part of it lies off the
    // screen.
    XImage* image = XGetImage(display_, window, 0, 0, unsigned(area->width), unsigned(area->height),
                              AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    PageImage picture;
    picture.format = PixelFormat::Rgb8;
    picture.width = std::uint32_t(area->width);
    picture.height = std::uint32_t(area->height);
    picture.samples.resize(picture.byte_count());
    // With masks 0xFF0000, 0xFF00 and 0xFF the shifts are 16, 8 and 0, so pixel 0x0A64DC becomes
    // 10, 100, 220. The cast to 8 bits drops the higher channels, which relies on channels 8 bits
    // wide.
    const int red = shift_of(image->red_mask), green = shift_of(image->green_mask),
              blue = shift_of(image->blue_mask);
    std::uint8_t* out = picture.samples.data();
    for (int y = 0; y < area->height; ++y) {
        for (int x = 0; x < area->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = std::uint8_t(pixel >> red);
            *out++ = std::uint8_t(pixel >> green);
            *out++ = std::uint8_t(pixel >> blue);
        }
    }
    XDestroyImage(image);
    return picture;
}

void XDisplay::focus(XWindowId window) const {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    flush();
}

void XDisplay::resize(XWindowId window, int width, int height) const {
    XResizeWindow(display_, window, unsigned(width), unsigned(height));
    flush();
}

// This only asks: the program may answer with a dialog or stay open, and flush() does not wait for
// its reaction.
void XDisplay::request_close(XWindowId window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    flush();
}

// Replaces the whole database rather than merging into it. Xlib reads this property when a client
// connects, so it belongs before the program's start.
void XDisplay::set_resources(const std::string& text) const {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.c_str()),
                    int(text.size()));
    flush();
}

void XDisplay::bind_characters(const std::vector<char32_t>& characters) const {
    int min_code = 0, max_code = 0;
    XDisplayKeycodes(display_, &min_code, &max_code);
    int per_code = 0;
    KeySym* map =
        XGetKeyboardMapping(display_, KeyCode(min_code), max_code - min_code + 1, &per_code);
    if (!map) return;
    const auto has_symbols = [&](int code) {
        for (int i = 0; i < per_code; ++i)
            if (map[(code - min_code) * per_code + i] != NoSymbol) return true;
        return false;
    };
    // Free key codes are taken from the highest downwards, judged by the copy of the map fetched
    // above.
    int code = max_code;
    for (char32_t character : characters) {
        // Latin-1 keysyms are their code points; the others are the code point above 0x1000000.
        const KeySym keysym = character < 0x100 ? KeySym(character) : 0x1000000 + character;
        // A character that already has a key keeps it. For example U+00FC looks for keysym 0xFC
        // and U+0142 for 0x1000142.
        if (XKeysymToKeycode(display_, keysym) != 0) continue;
        while (code >= min_code && has_symbols(code))
            --code;
        // No free key code is left: this character and the ones after it are not bound.
        if (code < min_code) break;
        // The same keysym stands on both shift levels, so a held Shift does not change the
        // character.
        KeySym both[2] = {keysym, keysym};
        XChangeKeyboardMapping(display_, code, 2, both, 1);
        map[(code - min_code) * per_code] = keysym;
        --code;
    }
    XFree(map);
    flush();
}

void XDisplay::move_pointer(int x, int y) const {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    flush();
}

void XDisplay::button(int number, bool down) const {
    XTestFakeButtonEvent(display_, unsigned(number), down, CurrentTime);
    flush();
}

namespace {
// Finds the key but not its shift level: a capital letter usually shares its key with the small
// one and needs Shift as a modifier.
unsigned int key_code(Display* display, const std::string& keysym) {
    return XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
}
}  // namespace

// Modifiers go down first so that the key arrives with them in effect: Control_L, Shift_L, then s.
void XDisplay::key_down(const std::string& keysym,
                        const std::vector<std::string>& modifiers) const {
    for (const auto& modifier : modifiers)
        XTestFakeKeyEvent(display_, key_code(display_, modifier), True, CurrentTime);
    XTestFakeKeyEvent(display_, key_code(display_, keysym), True, CurrentTime);
    flush();
}

// Undoes key_down in reverse: s, Shift_L, Control_L. It needs the same modifiers, or the ones left
// out stay pressed.
void XDisplay::key_up(const std::string& keysym, const std::vector<std::string>& modifiers) const {
    XTestFakeKeyEvent(display_, key_code(display_, keysym), False, CurrentTime);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        XTestFakeKeyEvent(display_, key_code(display_, *it), False, CurrentTime);
    flush();
}

}  // namespace vyk
