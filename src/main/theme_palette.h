#pragma once
// The theme palette: every colour that depends on the theme, a light and a dark column. Painters
// take the column of the frame's visuals (theme_colors() in ui/kit/widgets.h); accent, selection
// fill and panel fill also go into the toolkit's light and dark styles.

#include "ui_port/ui_context.h"

namespace vyk {

struct ThemeColors {
    Rgba8 accent;
    Rgba8 selection_fill;
    Rgba8 panel_fill;  // the top and bottom panels, popups
    Rgba8 muted_text;
    Rgba8 error_text;
    Rgba8 side_panel_fill;     // the thumbnail strip's panel
    Rgba8 central_panel_fill;  // the page view's ground
    Rgba8 heading_text;        // the empty view's heading
    Rgba8 thumbnail_hover;     // over a thumbnail under the pointer
    Rgba8 tool_cell_hover;     // over a line-thickness cell under the pointer
};

inline constexpr ThemeColors LIGHT_COLORS = {
    {10, 100, 220, 255}, {214, 228, 248, 255}, {246, 246, 247, 255}, {110, 114, 122, 255},
    {190, 40, 40, 255},  {238, 239, 241, 255}, {226, 228, 231, 255}, {60, 60, 60, 255},
    {0, 0, 0, 14},       {0, 0, 0, 18}};
inline constexpr ThemeColors DARK_COLORS = {
    {64, 140, 255, 255},  {38, 62, 100, 255}, {43, 45, 50, 255}, {154, 160, 168, 255},
    {255, 123, 114, 255}, {35, 37, 41, 255},  {24, 25, 28, 255}, {225, 225, 225, 255},
    {0, 0, 0, 14},        {0, 0, 0, 18}};

}  // namespace vyk
