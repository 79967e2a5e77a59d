/*
 * Chooses the palette on each call, so a mode change shows at the next one.
 */
#include "main/theme_palette.h"

#include "main/dark_mode.h"

namespace vyk {

const ThemeColors& theme_colors() {
    return DARK_MODE.load(std::memory_order_relaxed) ? DARK_COLORS : LIGHT_COLORS;
}

}  // namespace vyk
