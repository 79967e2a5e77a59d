/*
 * Draws the status line and, when there are pages, the zoom controls and page counter in one row.
 * status_bar places the status text first and then hands the same row to zoom_and_page_counter,
 * which fills it from the right. The two text functions only format values and change nothing in
 * the App.
 */
#include "ui/status_bar.h"

#include <imgui.h>

#include <charconv>

#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/theme_palette.h"
#include "main/zoom.h"
#include "toolkit/scale.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/widgets.h"

namespace vyk {

std::string zoom_percentage(float factor) {
    const float percent = factor * 100.0f;
    // std::to_chars rounds the exact binary value, a tie to the even number, whatever the
    // locale.
    char digits[64];
    // Even the largest finite float has only 39 digits before the point, so the buffer suffices
    // and the error code needs no check. A factor of 0.625 gives 62.5 and is shown as "62 %".
    const auto end =
        std::to_chars(digits, digits + sizeof digits, percent, std::chars_format::fixed, 0);
    return std::string(digits, end.ptr) + " %";
}

std::string page_counter(const App& app) {
    // One target or none gives the page counter; current_page counts from 0, hence the + 1.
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
    // The line is as tall as the zoom buttons, whose icons stand taller than the text.
    ToolRow row(8, icon_button_size({icons::ZOOM_IN}).y / content_scale());
    row_label(row, app.status.text,
              app.status.kind == StatusKind::Error ? palette.error_text : palette.muted_text);
    zoom_and_page_counter(app, row);
    row.end();
}

void zoom_and_page_counter(App& app, ToolRow& row) {
    // Without pages the counter would read page 1 of 0.
    if (app.pages.empty()) return;
    row.right_to_left(8, [&](ToolRow& group) {
        if (row_icon_button(group, {icons::FIT_PAGE, translate("Einpassen")})) {
            app.zoom = Zoom::fit();
        }
        if (row_icon_button(group, {icons::ZOOM_IN}, translate("Vergrößern"))) zoom_in(app);
        if (row_icon_button(group, {icons::ZOOM_OUT}, translate("Verkleinern"))) zoom_out(app);
        const Rgba8 muted = theme_colors().muted_text;
        // Asked for after the buttons above have acted, so a click counts in this frame.
        row_label(group, zoom_percentage(current_factor(app)), muted);
        row_label(group, page_counter(app), muted);
    });
}

}  // namespace vyk
