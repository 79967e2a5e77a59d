/*
 * Adds the page buttons to the row and runs a button's command in the frame of its click, with the
 * App's page list and running work deciding which are enabled. Straightening starts one job per
 * target page and counts them in `straighten_pending`, which blocks a second run until it is back
 * at 0.
 */
#include "ui/page_commands.h"

#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/rotation.h"
#include "main/straighten_job.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/shortcuts.h"

namespace vyk {

// A right-end group is built twice, once only to measure. The buttons answer false then, so
// whatever changes the App must stay inside the ifs.
void page_command_bar(App& app, const UiContext& ui, ToolRow& row) {
    row.set_spacing(6);
    const bool allowed = !app.pages.empty() && !app.scanning;
    // Adding on the left avoids the wrap-around of size() - 1 on an empty list. With three pages,
    // index 2 gives 3 < 3, so no next page.
    const bool has_next = app.current_page + 1 < app.pages.size();
    const bool has_previous = app.current_page != 0;

    if (row_icon_button(
            row, {.icon = icons::WASTE_BIN, .label = translate("Löschen"), .enabled = allowed},
            shortcut_label(Action::DeleteSelection))) {
        delete_selected_pages(app);
    }
    if (row_icon_button(row, {.icon = icons::MOVE_DOWN, .enabled = allowed && has_next},
                        translate("Nach unten"))) {
        move_selected_pages(app, false);
    }
    if (row_icon_button(row, {.icon = icons::MOVE_UP, .enabled = allowed && has_previous},
                        translate("Nach oben"))) {
        move_selected_pages(app, true);
    }
    if (row_icon_button(
            row,
            {.icon = icons::ROTATE_RIGHT, .label = translate("Rechts drehen"), .enabled = allowed},
            shortcut_label(Action::RotateClockwise))) {
        rotate_selected_pages(app, ui, true);
    }
    if (row_icon_button(
            row,
            {.icon = icons::ROTATE_LEFT, .label = translate("Links drehen"), .enabled = allowed},
            shortcut_label(Action::RotateCounterClockwise))) {
        rotate_selected_pages(app, ui, false);
    }
    if (row_icon_button(row,
                        {.icon = icons::STRAIGHTEN,
                         .label = translate("Begradigen"),
                         .enabled = allowed && app.straighten_pending == 0},
                        translate("Seite automatisch begradigen und zuschneiden"))) {
        straighten_selected_pages(app, ui);
    }
}

void straighten_selected_pages(App& app, const UiContext& ui) {
    if (app.straighten_pending != 0 || app.scanning || app.saving) return;
    // Reset only after the check above, so a refused call leaves the count of the current run
    // alone.
    app.straightened_count = 0;
    const std::vector<std::size_t> targets = selected_page_indices(app);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        StraightenJob job{app.message_tx, app.pages[targets[i]].image, ui};
        // Set before the job's thread starts, so the job is already counted when it runs. Three
        // targets give 1, 2, 3; no target leaves 0.
        app.straighten_pending = i + 1;
        spawn_straighten_job(std::move(job));
    }
}

}  // namespace vyk
