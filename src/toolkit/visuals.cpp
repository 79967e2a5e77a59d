/*
 * Holds the styles, fonts and SVG textures of one GUI context and brings them up to date at the
 * start of a frame. Setters only mark things stale or drop them; begin_frame then applies the
 * style and reloads the fonts, while SVG textures are made on first request. The free functions
 * find the object through the context's user-data slot, which the constructor fills and the
 * destructor empties.
 */
#include "toolkit/visuals.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "toolkit/style.h"
#include "toolkit/svg_rasterizer.h"

namespace vyk {

namespace {

// The visuals of the current GUI context, which carries them in its user-data slot.
Visuals* current_or_none() {
    // GetIO needs a current context, so this test has to come first.
    if (ImGui::GetCurrentContext() == nullptr) return nullptr;
    return static_cast<Visuals*>(ImGui::GetIO().UserData);
}

std::uint32_t pixels(float points, float scale) {
    return static_cast<std::uint32_t>(std::max(1.0f, std::round(points * scale)));
}

}  // namespace

Visuals::Visuals(float content_scale, bool system_dark, TextureLoader load_texture)
    : content_scale_(content_scale),
      system_dark_(system_dark),
      load_texture_(std::move(load_texture)) {
    assert(ImGui::GetCurrentContext() != nullptr && current_or_none() == nullptr);
    ImGui::GetIO().UserData = this;
}

Visuals::~Visuals() {
    // The slot is emptied only if it still points here, so another context's visuals are left
    // alone.
    if (current_or_none() == this) ImGui::GetIO().UserData = nullptr;
}

void Visuals::set_styles(const ToolkitStyle& light, const ToolkitStyle& dark) {
    light_style_ = light;
    dark_style_ = dark;
    style_applied_ = false;
}

void Visuals::set_content_scale(float scale) {
    if (scale <= 0 || scale == content_scale_) return;
    content_scale_ = scale;
    style_applied_ = false;
    fonts_built_ = false;
    // Textures are keyed by name without their size, so those of the old scale would otherwise be
    // found again.
    svg_textures_.clear();
}

bool Visuals::begin_frame() {
    const bool dark = preference_ == ThemePreference::Dark ||
                      (preference_ == ThemePreference::System && system_dark_);
    // Has to be compared before dark_ is overwritten, and style() below reads the new dark_, so
    // the order of these steps matters.
    if (dark != dark_) style_applied_ = false;
    dark_ = dark;
    const ToolkitStyle& chosen = style();
    if (!style_applied_) ImGui::GetStyle() = imgui_style(chosen, dark_, content_scale_);
    style_applied_ = true;

    const FontSizes sizes{chosen.body_text_size, chosen.small_text_size};
    // Changed font sizes are noticed here, which is why set_styles doesn't mark the fonts as
    // stale.
    if (fonts_built_ && sizes == font_sizes_ && !fonts_outdated()) return false;
    fonts_ = load_fonts(sizes, content_scale_, ladder_wanted_);
    font_sizes_ = sizes;
    // Makes fonts_outdated() false until a new step is wanted. Wanted steps are only ever added,
    // so a later rebuild includes the earlier ones too.
    ladder_built_ = ladder_wanted_;
    fonts_built_ = true;
    return true;
}

ImFont* Visuals::text_font(float pixels) {
    // Each ladder step is one bit, so step 3 adds the value 8; asking again for the same step
    // changes nothing.
    ladder_wanted_ |= LadderSet(1) << ladder_step(pixels);
    return ladder_font(fonts_, pixels);
}

ImTextureID Visuals::svg_texture(const IconImage& icon) {
    if (!svg_loader_ || !icon.svg) return nullptr;
    auto found = svg_textures_.find(icon.resource_name);
    // An entry may hold an empty texture, which marks an earlier failure and gives null without
    // another attempt.
    if (found != svg_textures_.end()) return found->second ? found->second->id() : nullptr;

    UiTexture texture;
    auto raster = rasterize_svg(*icon.svg, pixels(icon.width_pt, content_scale_),
                                pixels(icon.height_pt, content_scale_));
    if (raster) {
        texture = load_texture_(icon.resource_name, *raster);
    } else {
        std::fprintf(stderr, "%s: %s\n", icon.resource_name.c_str(), raster.error().c_str());
    }
    // A drawing that cannot be drawn is remembered too, so it is not tried again every frame.
    svg_textures_.emplace(icon.resource_name, texture);
    return texture ? texture->id() : nullptr;
}

Visuals& current_visuals() {
    Visuals* current = current_or_none();
    assert(current != nullptr);
    return *current;
}

float content_scale() {
    const Visuals* current = current_or_none();
    return current ? current->content_scale() : 1.0f;
}

bool dark_visuals() {
    const Visuals* current = current_or_none();
    return current && current->dark();
}

ImFont* small_font() {
    return current_visuals().fonts().small;
}
ImFont* bold_font() {
    return current_visuals().fonts().bold;
}
ImFont* text_font_for(float pixels) {
    Visuals* current = current_or_none();
    // The body font is null until fonts have been loaded, so text measured before then uses the
    // library's current font.
    if (current == nullptr || current->fonts().body == nullptr) return ImGui::GetFont();
    return current->text_font(pixels);
}
const ToolkitStyle& toolkit_style() {
    return current_visuals().style();
}
ImTextureID svg_texture(const IconImage& icon) {
    return current_visuals().svg_texture(icon);
}

void draw_icon(const IconImage& icon) {
    const float scale = current_visuals().content_scale();
    const ImVec2 size(icon.width_pt * scale, icon.height_pt * scale);
    if (ImTextureID texture = svg_texture(icon)) {
        ImGui::Image(texture, size, ImVec2(0, 0), ImVec2(1, 1), to_imvec4(icon.tint));
    } else {
        ImGui::Dummy(size);
    }
}

}  // namespace vyk
