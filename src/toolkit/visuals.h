#pragma once
// What the GUI library draws with, one set per GUI context: the light and dark styles and the
// theme preference that picks one, the fonts at the content scale, and the SVG images cached by
// resource name. The window shell and the headless test harness each own one; it goes into its GUI
// context's user-data slot, and the free functions at the end read the current context's.

#include <imgui.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "toolkit/fonts.h"
#include "ui_port/icons.h"
#include "ui_port/ui_context.h"

namespace vyk {

using TextureLoader = std::function<UiTexture(const std::string& name, const PageImage& image)>;

class Visuals {
  public:
    // `system_dark` is the system's preference, asked once by the owner.
    Visuals(float content_scale, bool system_dark, TextureLoader load_texture);
    ~Visuals();
    Visuals(const Visuals&) = delete;
    Visuals& operator=(const Visuals&) = delete;

    void set_theme_preference(ThemePreference preference) { preference_ = preference; }
    void set_styles(const ToolkitStyle& light, const ToolkitStyle& dark);
    void install_svg_loader() { svg_loader_ = true; }
    // The window now shows at another content scale (another monitor): from the next
    // begin_frame on the style and the fonts are built for it, and SVG images are rasterised
    // anew at their size in its pixels.
    void set_content_scale(float scale);

    // Start of a frame, before the GUI library's: picks light or dark, puts that style in place,
    // and rebuilds the fonts when their sizes changed. True when the font atlas was rebuilt, so
    // the renderer has to upload it again.
    bool begin_frame();

    // A text of `pixels` is about to be drawn: the font to draw it from now, and its ladder
    // entry is built by the next begin_frame when it is missing.
    ImFont* text_font(float pixels);
    // Some text of this frame was drawn from a stand-in font: the next frame draws it sharp.
    bool fonts_outdated() const { return (ladder_wanted_ & ~ladder_built_) != 0; }

    bool dark() const { return dark_; }
    float content_scale() const { return content_scale_; }
    const ToolkitStyle& style() const { return dark_ ? dark_style_ : light_style_; }
    const LoadedFonts& fonts() const { return fonts_; }
    // The texture of an SVG image, rasterised white at the size it is shown in on first use and
    // kept under its resource name; null without an SVG loader or when the drawing is unreadable.
    ImTextureID svg_texture(const IconImage& icon);
    // Lets go of every texture; the window shell calls it while its renderer still exists.
    void release_textures() { svg_textures_.clear(); }

  private:
    float content_scale_;
    bool system_dark_;
    TextureLoader load_texture_;
    ThemePreference preference_ = ThemePreference::System;
    ToolkitStyle light_style_, dark_style_;
    bool dark_ = false;
    bool style_applied_ = false;  // the GUI library holds the style of dark_
    bool svg_loader_ = false;
    bool fonts_built_ = false;
    FontSizes font_sizes_;
    LadderSet ladder_wanted_ = 0, ladder_built_ = 0;
    LoadedFonts fonts_;
    std::unordered_map<std::string, UiTexture> svg_textures_;
};

// For the UI code: the current GUI context's visuals (asserted to exist).
Visuals& current_visuals();
// Whether this frame's visuals are dark; false without visuals.
bool dark_visuals();
ImFont* small_font();
ImFont* bold_font();
// The regular font to draw a text of `pixels` from (Visuals::text_font); the GUI library's
// current font when no visuals exist.
ImFont* text_font_for(float pixels);
const ToolkitStyle& toolkit_style();  // the style of this frame's theme
ImTextureID svg_texture(const IconImage& icon);
// The icon as an image item of its size in points, tinted; an empty item of that size when it
// cannot be drawn.
void draw_icon(const IconImage& icon);

}  // namespace vyk
