#pragma once
// The program's own widgets on the GUI library: buttons with a 16 × 16 icon and an optional
// label, the accent-filled primary button, hover texts that appear after the usual delay, and
// the conversions between the palette's colours and the GUI library's.

#include <imgui.h>

#include <cstddef>
#include <string_view>

#include "main/theme_palette.h"
#include "ui_port/ui_context.h"

namespace vyk {

// ---- colours ------------------------------------------------------------------------------

// The column of the theme palette for this frame's visuals.
const ThemeColors& theme_colors();

// A straight (not premultiplied) colour as the GUI library draws it.
ImU32 im_color(Rgba8 color);
Rgba8 rgba8(const ImVec4& color);
// The colour as the current scope draws it: faded inside a disabled scope.
ImU32 im_color_in_scope(Rgba8 color);

// `color` at `opacity` in premultiplied form: every channel, alpha included, times the opacity
// and rounded to the nearest integer.
Rgba8 premultiplied(Rgba8 color, float opacity);

// The GUI library blends straight colours, so a premultiplied one is handed over divided by
// its alpha; drawn, it gives the same pixels.
ImU32 im_color_from_premultiplied(Rgba8 color);

// The icon tint rule: the text colour of enabled widgets while the control is enabled, else
// the text colour of non-interactive content.
Rgba8 icon_tint(bool enabled);

// ---- buttons ------------------------------------------------------------------------------

struct IconButton {
    std::size_t icon = 0;
    std::string_view label = {};  // shown after the icon; empty for an icon-only button
    bool enabled = true;          // a disabled button is drawn faded and ignores input
    bool selected = false;        // selected look: selection fill and a 1-point accent outline
};

// A framed button with its icon tinted by the icon tint rule. True in the frame of its click
// (the primary pointer button released over it, or keyboard activation).
bool icon_button(const IconButton& button);

// The size the button takes, in pixels, before it is drawn.
ImVec2 icon_button_size(const IconButton& button);

// The accent-filled button of the main commands: white icon, white strong label, at least
// 96 × 30 points. While disabled it is filled with the accent at 45 % opacity.
bool primary_button(std::size_t icon, std::string_view label, bool enabled);

ImVec2 primary_button_size(std::string_view label);

// The fill of a disabled primary button, premultiplied.
Rgba8 disabled_primary_fill();

// A 16 × 16 icon as a plain image item.
void icon_image_item(std::size_t icon, Rgba8 tint);

// ---- hover texts --------------------------------------------------------------------------

// How long the pointer rests on an item before its hover text appears.
inline constexpr float HOVER_TEXT_DELAY_S = 0.5f;

// Shows `text` as the hover text of the last item once the pointer has rested on it for the
// delay. Disabled items show none.
void hover_text(std::string_view text);

// The window draws frames only on input, so a resting pointer would never see its hover text:
// asks for the frame in which the delay of the item under the pointer runs out, and for the one
// after it, in which the hover text shows.
void request_frame_for_hover_text(const UiContext& ui);

}  // namespace vyk
