#pragma once
// The right end of the scanner row: the save button and the settings menu, whose language and
// theme take effect at once.

#include "main/app.h"
#include "ui/kit/tool_row.h"
#include "ui_port/ui_context.h"

namespace vyk {

// Added right to left: the save button at the right edge, the settings menu button before it.
void tool_bar_actions(App& app, const UiContext& ui, ToolRow& row);

// The content of the settings menu: a language and a theme section of radio buttons.
void settings_menu(Rgba8 icon_tint, Language& language, Theme& theme);
void language_menu_heading(Rgba8 icon_tint);
void theme_menu_heading(Rgba8 icon_tint);

}  // namespace vyk
