#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "main/app.h"
#include "main/startup.h"
#include "ui_port/ui_context.h"

namespace vyk {

// Builds the application record once, before the first frame.
std::unique_ptr<App> create_app(StartupOptions options, const UiContext& ui);

// What the program says when its window cannot be opened, before any application exists: in
// the language the window would have spoken (which this publishes), with the window system's
// own description of the failure.
std::string window_failure_text(const StartupOptions& options, std::string_view detail);

// Publishes the language for every translation and the theme for the toolkit.
void apply_language_and_theme(Language language, Theme theme, const UiContext& ui);

// The light and dark toolkit styles of the application.
ToolkitStyle light_style();
ToolkitStyle dark_style();

// The language of the user's system: German, English or French, else English.
Language system_language();

}  // namespace vyk
