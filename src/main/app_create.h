#pragma once
#include <memory>

#include "main/app.h"
#include "main/startup.h"
#include "ui_port/ui_context.h"

namespace vyk {

// Builds the application record once, before the first frame.
std::unique_ptr<App> create_app(StartupOptions options, const UiContext& ui);

// Publishes the language for every translation and the theme for the toolkit.
void apply_language_and_theme(Language language, Theme theme, const UiContext& ui);

// The light and dark toolkit styles of the application.
ToolkitStyle light_style();
ToolkitStyle dark_style();

// The language of the user's system: German, English or French, else English.
Language system_language();

}  // namespace vyk
