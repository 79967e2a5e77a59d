#include "ui/status_bar.h"

#include <imgui.h>

#include <charconv>

#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/theme_palette.h"
#include "main/zoom.h"
#include "toolkit/right_to_left.h"
#include "ui/widgets.h"

namespace vyk {

namespace {

constexpr std::size_t ICON_ZOOM_IN = 9;
constexpr std::size_t ICON_ZOOM_OUT = 10;
constexpr std::size_t ICON_FIT = 11;

void colored_label(const std::string& text, Rgba8 color) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, im_color(color));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

}  // namespace

std::string zoom_percentage(float factor) {
    const float percent = factor * 100.0f;
    // std::to_chars rounds the exact binary value, a tie to the even number, whatever the
    // locale.
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed, 0);
    return std::string(digits, end.ptr) + " %";
}

std::string page_counter(const App& app) {
    const std::size_t targets = selected_page_indices(app).size();
    if (targets < 2) {
        return translate_format("Seite {} von {}", {std::to_string(app.current_page + 1),
                                                    std::to_string(app.pages.size())});
    }
    return translate_format("{} Seiten ausgewählt", {std::to_string(targets)});
}

void status_panel(App& app) {
    status_bar(app);
}

void status_bar(App& app) {
    const ThemeColors& palette = theme_colors();
    colored_label(app.status.text,
                  app.status.kind == StatusKind::Error ? palette.error_text : palette.muted_text);
    zoom_and_page_counter(app);
}

void zoom_and_page_counter(App& app) {
    if (app.pages.empty()) return;
    RightToLeft row = begin_right_to_left("##zoom_and_page_counter");

    place_next(row);
    if (icon_button({ICON_FIT, translate("Einpassen")})) app.zoom = Zoom::fit();
    placed(row);

    place_next(row);
    if (icon_button({ICON_ZOOM_IN})) zoom_in(app);
    hover_text(translate("Vergrößern"));
    placed(row);

    place_next(row);
    if (icon_button({ICON_ZOOM_OUT})) zoom_out(app);
    hover_text(translate("Verkleinern"));
    placed(row);

    const Rgba8 muted = theme_colors().muted_text;
    place_next(row);
    colored_label(zoom_percentage(current_factor(app)), muted);
    placed(row);

    place_next(row);
    colored_label(page_counter(app), muted);
    placed(row);
}

}  // namespace vyk
