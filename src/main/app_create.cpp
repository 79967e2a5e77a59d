/*
 * Builds the application's starting state and the text shown when no window opens. Language and
 * options come from layers, each overriding the one before: the system, the stored settings, then
 * the command line. Screenshot mode leaves out the stored settings. The chosen language is
 * published before the first text is translated, and both entry points follow that order.
 */
#include "main/app_create.h"

#include <algorithm>

#include "i18n/translate.h"
#include "i18n/ui_language.h"
#include "i18n/utf8.h"
#include "main/page_list.h"
#include "main/theme_palette.h"
#include "platform/locale.h"
#include "scan/demo_page.h"
#include "scan/discovery.h"

namespace vyk {

namespace {

// The German text is the lookup key of its translation, so a change here must be made in the
// translation table too; {} takes the error detail.
constexpr std::string_view WINDOW_FAILURE =
    "Vyk Orvel kann nicht starten, weil sich kein Fenster mit OpenGL 3 öffnen lässt. Ein "
    "aktueller Grafiktreiber behebt das meist.\n\nFehler: {}";

ToolkitStyle common_style(const ThemeColors& colors) {
    ToolkitStyle style;
    style.selection_stroke = colors.accent;
    style.selection_fill = colors.selection_fill;
    style.panel_fill = colors.panel_fill;
    return style;
}

// The first occurrence of an option and the argument right after it, if any.
std::optional<std::string> option_value(const std::vector<std::string>& arguments,
                                        std::string_view option) {
    // For the arguments "--lang" "fr" the value is "fr"; an option that stands last has no value.
    auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end() || std::next(found) == arguments.end()) return std::nullopt;
    return *std::next(found);
}

// The language the command line asks for: --lang's, else German in screenshot mode, else none.
std::optional<Language> command_line_language(const std::vector<std::string>& arguments,
                                              bool screenshot) {
    auto code = option_value(arguments, "--lang");
    // A code that is not recognised counts as if --lang were missing, so the stored or system
    // language stays, or German in screenshot mode.
    auto language = code ? parse_language_code(*code) : std::nullopt;
    if (!language && screenshot) return Language::German;
    return language;
}

void apply_command_line(App& app, const std::vector<std::string>& arguments) {
    if (auto language = command_line_language(arguments, app.screenshot.has_value())) {
        app.language = *language;
    }
    if (auto theme = option_value(arguments, "--theme")) {
        std::string word = trim_white_space(*theme);
        // Any other word selects the system theme, and so still overrides a stored dark or light
        // one.
        app.theme = word == "dark" ? Theme::Dark : word == "light" ? Theme::Light : Theme::System;
    }
    // The switch can only turn the details on; without it the stored value stays.
    if (std::find(arguments.begin(), arguments.end(), "--details") != arguments.end()) {
        app.details = true;
    }
}

// Screenshot mode's demo document: three pages, two selected, annotations on the first.
void build_demo_document(App& app, const UiContext& ui) {
    // Every mode but colour gives grey demo pages.
    bool grey = app.scan_options.mode != ColorMode::Color;
    for (int i = 0; i < 3; ++i) {
        ScannedPage page = make_demo_page(app.next_demo_page, app.scan_options.dpi, grey);
        app.next_demo_page += 1;
        append_page(app, ui, std::move(page));
    }
    // Sets the selection explicitly, so the result does not depend on what `append_page` selected.
    for (Page& page : app.pages)
        page.selected = false;
    app.pages[0].selected = true;
    app.current_page = 0;
    app.selection_anchor = 0;
    app.selected_annotation.reset();
    app.annotate = true;
    // Points are fractions of the page's width and height, and widths are fractions of its width:
    // on a page 1000 pixels wide, the highlighter's 0.022 is 22 pixels. Shapes have two points,
    // the text only one.
    app.pages[0].annotations = {
        {AnnotationKind::Highlighter,
         {{0.1f, 0.378f}, {0.55f, 0.378f}},
         "",
         0.022f,
         {250, 204, 21}},
        {AnnotationKind::Rectangle, {{0.08f, 0.255f}, {0.62f, 0.325f}}, "", 0.005f, {37, 99, 235}},
        {AnnotationKind::Arrow, {{0.8f, 0.3f}, {0.64f, 0.44f}}, "", 0.005f, {220, 38, 38}},
        {AnnotationKind::Text, {{0.7f, 0.22f}}, "Wichtig!", 0.048f, {220, 38, 38}},
        {AnnotationKind::Ellipse, {{0.52f, 0.62f}, {0.88f, 0.72f}}, "", 0.005f, {220, 38, 38}},
        {AnnotationKind::Redaction, {{0.6f, 0.062f}, {0.91f, 0.105f}}, "", 0.0f, {0, 0, 0}},
    };
    app.tool = AnnotationTool::View;
    if (app.pages.size() >= 2) app.pages[1].selected = true;
}

}  // namespace

ToolkitStyle light_style() {
    ToolkitStyle style = common_style(LIGHT_COLORS);
    style.inactive_outline = {205, 205, 205, 255};
    style.inactive_fill = {255, 255, 255, 255};
    return style;
}

ToolkitStyle dark_style() {
    ToolkitStyle style = common_style(DARK_COLORS);
    style.inactive_outline = {84, 84, 84, 255};
    style.inactive_fill = {58, 61, 68, 255};
    return style;
}

// Falls back to English both when the system reports no language and when its tag is not one the
// parser knows.
Language system_language() {
    auto tag = platform::preferred_ui_language();
    auto language = tag ? parse_language_code(*tag) : std::nullopt;
    return language.value_or(Language::English);
}

void apply_language_and_theme(Language language, Theme theme, const UiContext& ui) {
    // The cast relies on the numeric values of `Language`, where German must be 0 to match the
    // initial value of `UI_LANGUAGE`. The store comes before the repaint request, so the next
    // frame is drawn in the new language.
    UI_LANGUAGE.store(static_cast<std::uint8_t>(language), std::memory_order_relaxed);
    ui.set_theme_preference(theme == Theme::Dark    ? ThemePreference::Dark
                            : theme == Theme::Light ? ThemePreference::Light
                                                    : ThemePreference::System);
    ui.request_repaint();
}

// Repeats the language choice of `create_app`, which never runs when the window fails; a change to
// the order there belongs here too.
std::string window_failure_text(const StartupOptions& options, std::string_view detail) {
    const bool screenshot = options.screenshot.has_value();
    Language language = system_language();
    if (!screenshot) language = load_settings(language).language;
    language = command_line_language(options.arguments, screenshot).value_or(language);
    // Must precede the translation below, which would otherwise come out in German, the initial
    // value.
    UI_LANGUAGE.store(static_cast<std::uint8_t>(language), std::memory_order_relaxed);
    return translate_format(WINDOW_FAILURE, {detail});
}

std::unique_ptr<App> create_app(StartupOptions options, const UiContext& ui) {
    ui.install_svg_loader();
    ui.set_styles(light_style(), dark_style());
    // The channel has to exist before the discovery starts, since that job reports through it.
    auto [sender, receiver] = make_channel<AppMessage>();

    auto app = std::make_unique<App>();
    app->message_tx = sender;
    app->message_rx = receiver;
    app->cancel_flag = make_cancel_flag();
    // Set before the settings are read because `load_settings` takes it. In screenshot mode the
    // command line step always replaces it, with German if --lang names nothing usable.
    app->language = system_language();
    app->screenshot = options.screenshot;

    // Without the stored settings a screenshot does not depend on what the user last chose.
    if (!app->screenshot) {
        Settings settings = load_settings(app->language);
        app->scan_options = settings.scan_options;
        app->quality = settings.quality;
        app->language = settings.language;
        app->theme = settings.theme;
        app->details = settings.details;
        app->ocr = settings.ocr;
        // Keeps the settings as loaded, before the command line is applied: with --theme dark,
        // `app->theme` can differ from the theme kept here.
        app->saved_settings = settings;
    }
    apply_command_line(*app, options.arguments);
    // Comes after all layers are applied and before the status text below is translated.
    apply_language_and_theme(app->language, app->theme, ui);
    app->status = {StatusKind::Info, std::string(translate("Scanner werden gesucht …"))};
    // Returns without a result; the scanners arrive later as a message that `apply_job_messages`
    // handles.
    spawn_scanner_discovery(app->message_tx, ui);
    // Comes after the settings, because the demo pages use the resolution and colour mode of the
    // scan options.
    if (options.demo_pages) build_demo_document(*app, ui);
    return app;
}

}  // namespace vyk
