/*
 * Draws the buttons directly on the window's draw list, converts between the palette's and the GUI
 * library's colours, and times the hover texts. A button is measured, its space claimed as an
 * item, its input read, and then its fill and content painted inside one disabled scope. The
 * functions that tell a size in advance use the same measuring steps, so a row can place a button
 * before it is drawn. The hover texts rest on the library's record of the hovered item, so they
 * come after the widgets they belong to.
 */
#include "ui/kit/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "main/theme_palette.h"
#include "toolkit/scale.h"
#include "toolkit/style.h"
#include "toolkit/visuals.h"
#include "ui_port/icons.h"

namespace vyk {

namespace {

constexpr float ICON_PT = 16;
constexpr float PRIMARY_MIN_WIDTH_PT = 96;
constexpr float PRIMARY_MIN_HEIGHT_PT = 30;
constexpr float PRIMARY_CORNER_PT = 7;
constexpr float DISABLED_PRIMARY_OPACITY = 0.45f;
constexpr Rgba8 WHITE{255, 255, 255, 255};

// Rounds before clamping: 114.75 gives 115, and 268.4 gives 255 instead of wrapping round to a
// small number.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Disabled by its own flag or by a disabled scope around it.
bool effectively_enabled(bool enabled) {
    return enabled && !(GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled);
}

// The icon number is part of the ID, so equal labels with different icons stay apart. Two buttons
// with the same icon and label in one ID scope would share an ID and need a PushID around them.
ImGuiID button_id(std::size_t icon, std::string_view label) {
    ImGui::PushID(static_cast<int>(icon));
    const ImGuiID id = label.empty() ? ImGui::GetID("##icon")
                                     : ImGui::GetID(label.data(), label.data() + label.size());
    ImGui::PopID();
    return id;
}

void draw_icon_at(ImDrawList* draw_list, ImVec2 at, std::size_t icon, Rgba8 tint) {
    const IconImage image = icon_image(icon, tint);
    // Without a texture the icon's place stays blank; the button keeps its size, which comes from
    // measure_content alone.
    if (ImTextureID texture = svg_texture(image)) {
        draw_list->AddImage(texture, at, ImVec2(at.x + pt(ICON_PT), at.y + pt(ICON_PT)),
                            ImVec2(0, 0), ImVec2(1, 1), im_color_in_scope(tint));
    }
}

// An icon and an optional label after it, as the button lays them out.
struct ButtonContent {
    std::size_t icon;
    // Only a view: the caller's text must live until draw_content has run.
    std::string_view label;
    ImFont* font;
    ImVec2 text_size;
    ImVec2 size;
};

ButtonContent measure_content(std::size_t icon, std::string_view label, ImFont* font) {
    const ImVec2 text_size = label.empty()
                                 ? ImVec2(0, 0)
                                 : font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, label.data(),
                                                       label.data() + label.size());
    // An icon-only button gets no gap, so its icon sits exactly in the middle. With a 16-pixel
    // icon, a gap of 4 and a text 50 wide, the content is 70 wide.
    const float gap = label.empty() ? 0.0f : ImGui::GetStyle().ItemInnerSpacing.x;
    return {icon, label, font, text_size,
            ImVec2(pt(ICON_PT) + gap + text_size.x, std::max(pt(ICON_PT), text_size.y))};
}

// The content centred in `bb`.
void draw_content(ImDrawList* draw_list, const ImRect& bb, const ButtonContent& content,
                  Rgba8 icon_color, ImU32 label_color) {
    // Rounded down to whole pixels so that icon and text stay sharp: content 71 wide around x =
    // 100 starts at 64, not 64.5. The label is then placed back from the content's right end,
    // which leaves exactly the measured gap after the icon.
    const float left = std::floor(bb.GetCenter().x - content.size.x / 2);
    const float middle = bb.GetCenter().y;
    draw_icon_at(draw_list, ImVec2(left, std::floor(middle - pt(ICON_PT) / 2)), content.icon,
                 icon_color);
    if (!content.label.empty()) {
        draw_list->AddText(content.font, content.font->FontSize,
                           ImVec2(left + content.size.x - content.text_size.x,
                                  std::floor(middle - content.text_size.y / 2)),
                           label_color, content.label.data(),
                           content.label.data() + content.label.size());
    }
}

struct ButtonLayout {
    ImGuiID id;
    ImRect bb;
    ButtonContent content;
};

// The minimum applies to the whole button, padding included: content 70 wide with a padding of 8
// makes 86, which a minimum of 96 raises to 96.
ImVec2 button_size(const ButtonContent& content, ImVec2 min_size) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return {std::max(content.size.x + 2 * style.FramePadding.x, min_size.x),
            std::max(content.size.y + 2 * style.FramePadding.y, min_size.y)};
}

ImVec2 primary_min_size() {
    return {pt(PRIMARY_MIN_WIDTH_PT), pt(PRIMARY_MIN_HEIGHT_PT)};
}

// Claims the space of a button whose content is an icon and an optional label.
std::optional<ButtonLayout> add_button_item(std::size_t icon, std::string_view label, ImFont* font,
                                            ImVec2 min_size) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return std::nullopt;
    const ButtonContent content = measure_content(icon, label, font);
    const ImVec2 size = button_size(content, min_size);
    // Taken before ItemSize, which moves the cursor on past the button.
    const ImRect bb(window->DC.CursorPos,
                    ImVec2(window->DC.CursorPos.x + size.x, window->DC.CursorPos.y + size.y));
    const ImGuiID id = button_id(icon, label);
    ImGui::ItemSize(size, ImGui::GetStyle().FramePadding.y);
    // A button scrolled out of view has already taken its space through ItemSize, so the layout
    // does not jump; it is just neither drawn nor asked for input.
    if (!ImGui::ItemAdd(bb, id)) return std::nullopt;
    return ButtonLayout{id, bb, content};
}

}  // namespace

const ThemeColors& theme_colors() {
    return dark_visuals() ? DARK_COLORS : LIGHT_COLORS;
}

ImU32 im_color(Rgba8 color) {
    return IM_COL32(color.r, color.g, color.b, color.a);
}

Rgba8 rgba8(const ImVec4& color) {
    return {channel(color.x * 255), channel(color.y * 255), channel(color.z * 255),
            channel(color.w * 255)};
}

// GetColorU32 multiplies in the style's alpha, which BeginDisabled lowers; im_color leaves it out.
ImU32 im_color_in_scope(Rgba8 color) {
    return ImGui::GetColorU32(to_imvec4(color));
}

// At opacity 0.45, {200, 100, 0, 255} becomes {90, 45, 0, 115}.
Rgba8 premultiplied(Rgba8 color, float opacity) {
    return {channel(color.r * opacity), channel(color.g * opacity), channel(color.b * opacity),
            channel(color.a * opacity)};
}

ImU32 im_color_from_premultiplied(Rgba8 color) {
    // Avoids a division by zero. Otherwise {90, 45, 0, 115} goes back to {200, 100, 0, 115}; a
    // channel larger than its alpha is held at 255.
    if (color.a == 0) return IM_COL32(0, 0, 0, 0);
    auto straight = [&](std::uint8_t c) { return channel(c * 255.0f / color.a); };
    return IM_COL32(straight(color.r), straight(color.g), straight(color.b), color.a);
}

// Reads the style's colour without the scope's fading, because draw_icon_at applies that itself.
Rgba8 icon_tint(bool enabled) {
    return rgba8(ImGui::GetStyleColorVec4(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled));
}

Rgba8 disabled_primary_fill() {
    return premultiplied(theme_colors().accent, DISABLED_PRIMARY_OPACITY);
}

// Measures with the current font, so the same font must be current when icon_button draws the
// button.
ImVec2 icon_button_size(const IconButton& button) {
    return button_size(measure_content(button.icon, button.label, ImGui::GetFont()), ImVec2(0, 0));
}

ImVec2 primary_button_size(std::string_view label) {
    // The icon number is only carried along and does not affect the size, so 0 stands for
    // whichever icon is drawn.
    return button_size(measure_content(0, label, bold_font()), primary_min_size());
}

bool icon_button(const IconButton& button) {
    // Opened before the item is added, so that the item itself carries the disabled flag, and
    // closed below even when no item came back.
    ImGui::BeginDisabled(!button.enabled);
    const bool enabled = effectively_enabled(button.enabled);
    bool clicked = false;
    if (auto item = add_button_item(button.icon, button.label, ImGui::GetFont(), ImVec2(0, 0))) {
        bool hovered = false, held = false;
        clicked = ImGui::ButtonBehavior(item->bb, item->id, &hovered, &held);
        const ImGuiStyle& style = ImGui::GetStyle();
        const ThemeColors& palette = theme_colors();
        // The pressed colour needs both: a button held while the pointer has slid off it goes back
        // to its plain look.
        ImU32 fill = ImGui::GetColorU32(held && hovered ? ImGuiCol_ButtonActive
                                        : hovered       ? ImGuiCol_ButtonHovered
                                                        : ImGuiCol_Button);
        // Replaces the hover and pressed colours too, so a selected button looks the same under
        // the pointer. The accent outline below takes the place of the normal frame border.
        if (button.selected) fill = im_color_in_scope(palette.selection_fill);
        ImGui::RenderNavHighlight(item->bb, item->id);
        ImGui::RenderFrame(item->bb.Min, item->bb.Max, fill, !button.selected, style.FrameRounding);
        if (button.selected) {
            ImGui::GetWindowDrawList()->AddRect(item->bb.Min, item->bb.Max,
                                                im_color_in_scope(palette.accent),
                                                style.FrameRounding, 0, pt(1));
        }
        draw_content(ImGui::GetWindowDrawList(), item->bb, item->content, icon_tint(enabled),
                     ImGui::GetColorU32(ImGuiCol_Text));
    }
    ImGui::EndDisabled();
    return clicked;
}

bool primary_button(std::size_t icon, std::string_view label, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    bool clicked = false;
    ImFont* font = bold_font();
    if (auto item = add_button_item(icon, label, font, primary_min_size())) {
        bool hovered = false, held = false;
        clicked = ImGui::ButtonBehavior(item->bb, item->id, &hovered, &held);
        ImDrawList* draw_list = ImGui::GetWindowDrawList();
        // The fill is exactly the one given, not faded again by the disabled scope.
        const ImU32 fill = effectively_enabled(enabled)
                               ? im_color(theme_colors().accent)
                               : im_color_from_premultiplied(disabled_primary_fill());
        ImGui::RenderNavHighlight(item->bb, item->id);
        draw_list->AddRectFilled(item->bb.Min, item->bb.Max, fill, pt(PRIMARY_CORNER_PT));
        if (hovered) {
            // A light veil while the pointer is over it, a darker one while it is held.
            draw_list->AddRectFilled(item->bb.Min, item->bb.Max,
                                     held ? IM_COL32(0, 0, 0, 40) : IM_COL32(255, 255, 255, 30),
                                     pt(PRIMARY_CORNER_PT));
        }
        draw_content(draw_list, item->bb, item->content, WHITE, im_color_in_scope(WHITE));
    }
    ImGui::EndDisabled();
    return clicked;
}

void icon_image_item(std::size_t icon, Rgba8 tint) {
    draw_icon(icon_image(icon, tint));
}

void hover_text(std::string_view text) {
    if (text.empty() || !ImGui::IsItemHovered()) return;
    // The timer belongs to the hovered ID. An item without one, such as a plain image, leaves
    // HoveredId at 0 and shows its text without the delay.
    if (GImGui->HoveredIdTimer < HOVER_TEXT_DELAY_S && GImGui->HoveredId != 0) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(pt(360));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// Call it after the frame's widgets: HoveredId starts each frame at 0 and is set as they are
// added.
void request_frame_for_hover_text(const UiContext& ui) {
    const ImGuiContext& g = *GImGui;
    // A hover text is measured in the frame it appears and drawn only in the next one.
    for (const ImGuiWindow* window : g.Windows) {
        if ((window->Flags & ImGuiWindowFlags_Tooltip) != 0 && window->Active && window->Hidden) {
            ui.request_repaint();
            return;
        }
    }
    if (g.HoveredId == 0 || g.HoveredIdTimer >= HOVER_TEXT_DELAY_S) return;
    const float remaining = HOVER_TEXT_DELAY_S - g.HoveredIdTimer;
    // The extra millisecond makes up for the truncation, so the frame does not come just before
    // the delay is over: a timer at 0.25 s asks for 251 ms, and 0.4 ms left asks for 1 ms instead
    // of 0.
    ui.request_repaint_after(std::chrono::milliseconds(static_cast<int>(remaining * 1000) + 1));
}

}  // namespace vyk
