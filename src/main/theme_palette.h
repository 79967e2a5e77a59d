#pragma once
// The theme palette. Painters pick the column by DARK_MODE; accent, selection fill and panel
// fill also go into the toolkit's light and dark styles.

#include "ui_port/ui_context.h"

namespace vyk {

struct ThemeColors {
    Rgba8 accent;
    Rgba8 selection_fill;
    Rgba8 panel_fill;
    Rgba8 muted_text;
    Rgba8 error_text;
};

inline constexpr ThemeColors LIGHT_COLORS = {{10, 100, 220, 255},
                                             {214, 228, 248, 255},
                                             {246, 246, 247, 255},
                                             {110, 114, 122, 255},
                                             {190, 40, 40, 255}};
inline constexpr ThemeColors DARK_COLORS = {{64, 140, 255, 255},
                                            {38, 62, 100, 255},
                                            {43, 45, 50, 255},
                                            {154, 160, 168, 255},
                                            {255, 123, 114, 255}};

// The column of the current frame's visuals.
const ThemeColors& theme_colors();

}  // namespace vyk
