/*
 * Draws the save button and the settings button with its popup menu, and carries out what they
 * trigger. The menu's radio buttons write straight into the App's language and theme through
 * references; tool_bar_actions compares both with copies taken before the menu was drawn and
 * applies a change in the same frame. The popup is drawn from settings_menu_button, so it shows
 * only while the row grants that button its place.
 */
#include "ui/save_and_settings.h"

#include <cfloat>
#include <string>
#include <string_view>

#include "i18n/translate.h"
#include "main/app_create.h"
#include "main/save.h"
#include "toolkit/scale.h"
#include "toolkit/visuals.h"
#include "ui/kit/file_commands.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/shortcuts.h"

namespace vyk {

namespace {

constexpr const char* MENU_ID = "##settings_menu";
constexpr float MENU_MIN_WIDTH_PT = 190;

// A radio button that writes its value only when it is not the current one.
template <typename Value>
void radio_entry(std::string_view label, Value& field, Value value) {
    // RadioButton needs a terminated string, which a string_view doesn't promise.
    const std::string text(label);
    if (ImGui::RadioButton(text.c_str(), field == value) && field != value) field = value;
}

void menu_heading(std::size_t icon, std::string_view title, Rgba8 tint) {
    icon_image_item(icon, tint);
    ImGui::SameLine();
    ImGui::PushFont(bold_font());
    ImGui::TextUnformatted(title.data(), title.data() + title.size());
    ImGui::PopFont();
}

// The menu hangs below its button, right-aligned with it, so it stays inside the window.
void settings_menu_button(App& app) {
    const Rgba8 tint = icon_tint(true);
    // OpenPopup and BeginPopup must see the same ID stack, so both are called from this function
    // at the same level.
    if (icon_button({.icon = icons::SETTINGS})) ImGui::OpenPopup(MENU_ID);
    hover_text(translate("Einstellungen"));
    // Taken while the button is still the last item. The pivot (1, 0) below puts the popup's top
    // right corner at this point, so a wider menu grows to the left.
    const ImVec2 below(ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y + pt(4));
    ImGui::SetNextWindowPos(below, ImGuiCond_Always, ImVec2(1, 0));
    ImGui::SetNextWindowSizeConstraints(ImVec2(pt(MENU_MIN_WIDTH_PT), 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::BeginPopup(MENU_ID)) {
        settings_menu(tint, app.language, app.theme);
        ImGui::EndPopup();
    }
}

// After a language change the status line speaks the new language.
void reword_status(App& app) {
    app.status = {
        StatusKind::Info,
        std::string(translate(
            app.scanners.empty()
                ? "Kein Scanner gefunden. Bitte Scanner einschalten und „Neu suchen“ wählen."
                : "Bereit. Dokument einlegen und „Scannen“ wählen."))};
}

}  // namespace

void tool_bar_actions(App& app, const UiContext& ui, ToolRow& row) {
    const bool can_save = !app.pages.empty() && !app.scanning && !app.saving;
    if (row_primary_button(row, icons::SAVE_PDF, translate("Als PDF sichern …"), can_save,
                           shortcut_label(Action::Save))) {
        start_pdf_save(app);
    }

    // Copies, not references: the menu changes the App's fields in place, and the comparison below
    // needs the old values.
    const Language language = app.language;
    const Theme theme = app.theme;
    if (row.place(icon_button_size({.icon = icons::SETTINGS}))) settings_menu_button(app);
    if (app.language != language || app.theme != theme) {
        apply_language_and_theme(app.language, app.theme, ui);
        // Follows apply_language_and_theme, so that translate already uses the new language. A
        // theme change alone leaves the status line as it is.
        if (app.language != language) reword_status(app);
    }
}

void settings_menu(Rgba8 icon_tint, Language& language, Theme& theme) {
    language_menu_heading(icon_tint);
    radio_entry("Deutsch", language, Language::German);
    radio_entry("English", language, Language::English);
    radio_entry("Français", language, Language::French);
    ImGui::Separator();
    theme_menu_heading(icon_tint);
    radio_entry(translate("Automatisch (System)"), theme, Theme::System);
    radio_entry(translate("Hell"), theme, Theme::Light);
    radio_entry(translate("Dunkel"), theme, Theme::Dark);
}

void language_menu_heading(Rgba8 icon_tint) {
    menu_heading(icons::LANGUAGE, translate("Sprache"), icon_tint);
}

void theme_menu_heading(Rgba8 icon_tint) {
    menu_heading(icons::THEME, translate("Darstellung"), icon_tint);
}

}  // namespace vyk
