/*
 * Turns key presses into effects through one constant table. Once per frame handle_shortcuts walks
 * the rows, takes each row's presses out of the input and calls its effect, while shortcut_label
 * searches the same rows for a button's hover text. The small functions before the table give all
 * effects one signature, so that a row can hold a plain function pointer.
 */
#include "ui/kit/shortcuts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/rotation.h"
#include "main/save.h"
#include "main/scan_start.h"
#include "main/zoom.h"
#include "ui/kit/file_commands.h"

namespace vyk {

namespace {

void save(App& app, const UiContext&) {
    start_pdf_save(app);
}

void scan(App& app, const UiContext& ui) {
    start_scan(app, ui);
}

// The current page and the anchor stay where they are.
void select_all_pages(App& app, const UiContext&) {
    for (Page& page : app.pages)
        page.selected = true;
    // Without this, a following Delete would remove the annotation instead of the pages, since
    // delete_selection tries the annotation first.
    app.selected_annotation.reset();
}

void add_pictures(App& app, const UiContext& ui) {
    pick_and_add_images(app, ui);
}

// Works whether or not the annotation tools are shown.
void undo(App& app, const UiContext&) {
    undo_last_annotation(app);
}

void rotate_clockwise(App& app, const UiContext& ui) {
    rotate_selected_pages(app, ui, true);
}

void rotate_counter_clockwise(App& app, const UiContext& ui) {
    rotate_selected_pages(app, ui, false);
}

void zoom_in_step(App& app, const UiContext&) {
    zoom_in(app);
}

void zoom_out_step(App& app, const UiContext&) {
    zoom_out(app);
}

void zoom_to_fit(App& app, const UiContext&) {
    app.zoom = Zoom::fit();
}

// The selected annotation when it still exists, else the selected pages and the current one.
void delete_selection(App& app, const UiContext&) {
    // The selection is emptied before anything is erased. Otherwise, after erasing index 1, it
    // would point at the annotation that moved up into that place.
    const std::optional<AnnotationRef> selected = std::exchange(app.selected_annotation, {});
    // Page and index are checked because the reference may outlive what it points at; a stale one
    // falls through to deleting pages.
    if (selected && selected->page < app.pages.size()) {
        auto& annotations = app.pages[selected->page].annotations;
        if (selected->index < annotations.size()) {
            annotations.erase(annotations.begin() + std::ptrdiff_t(selected->index));
            app.modified = true;
            return;
        }
    }
    delete_selected_pages(app);
}

void clear_annotation_selection(App& app, const UiContext&) {
    app.selected_annotation.reset();
}

// At the last page, or with no pages, nothing changes.
void next_page(App& app, const UiContext&) {
    // Adding on the left avoids size() - 1, which would wrap around with no pages. With 3 pages,
    // page index 2 gives 3 >= 3 and stays; with none, 1 >= 0 returns as well.
    if (app.current_page + 1 >= app.pages.size()) return;
    make_only_selection(app, app.current_page + 1);
    app.selected_annotation.reset();
}

// At the first page nothing changes.
void previous_page(App& app, const UiContext&) {
    if (app.current_page == 0) return;
    make_only_selection(app, app.current_page - 1);
    app.selected_annotation.reset();
}

constexpr bool CTRL = true;
constexpr bool PLAIN = false;

bool take_presses(const Shortcut& row) {
    if (take_key_press(row.key, row.command)) return true;
    // Reached only if the first key had no press: with Plus and Equals in the same frame, Plus is
    // taken here and Equals isn't asked for.
    return row.or_else && take_key_press(*row.or_else, row.command);
}

// The array takes its length from the rows, so a new one needs no count. Labels stay untranslated
// here because the table is built at compile time, while the language is known only at run time.
constexpr auto SHORTCUTS = std::to_array<Shortcut>({
    {Action::Save, Key::S, {}, CTRL, WhileTyping::Acts, "Strg+S", save},
    {Action::Scan, Key::Enter, {}, CTRL, WhileTyping::Acts, "Strg+Eingabe", scan},
    {Action::SelectAllPages, Key::A, {}, CTRL, WhileTyping::TakesOnly, {}, select_all_pages},
    {Action::AddPictures, Key::O, {}, CTRL, WhileTyping::Acts, "Strg+O", add_pictures},
    {Action::Undo, Key::Z, {}, CTRL, WhileTyping::Acts, "Rückgängig (Strg+Z)", undo},
    {Action::RotateClockwise, Key::R, {}, CTRL, WhileTyping::Acts, "Strg+R", rotate_clockwise},
    {Action::RotateCounterClockwise,
     Key::L,
     {},
     CTRL,
     WhileTyping::Acts,
     "Strg+L",
     rotate_counter_clockwise},
    {Action::ZoomIn, Key::Plus, Key::Equals, CTRL, WhileTyping::Acts, {}, zoom_in_step},
    {Action::ZoomOut, Key::Minus, {}, CTRL, WhileTyping::Acts, {}, zoom_out_step},
    {Action::ZoomToFit, Key::Digit0, {}, CTRL, WhileTyping::Acts, {}, zoom_to_fit},
    {Action::DeleteSelection, Key::Delete, Key::Backspace, PLAIN, WhileTyping::LeavesKeys, "Entf",
     delete_selection},
    {Action::ClearAnnotationSelection,
     Key::Escape,
     {},
     PLAIN,
     WhileTyping::LeavesKeys,
     {},
     clear_annotation_selection},
    {Action::NextPage, Key::ArrowDown, {}, PLAIN, WhileTyping::LeavesKeys, {}, next_page},
    {Action::PreviousPage, Key::ArrowUp, {}, PLAIN, WhileTyping::LeavesKeys, {}, previous_page},
});

}  // namespace

std::string_view shortcut_label(Action action) {
    // Finds the first row with the action, so a second row for the same action would never supply
    // the label.
    const auto row = std::ranges::find(SHORTCUTS, action, &Shortcut::action);
    if (row == SHORTCUTS.end() || row->label.empty()) return {};
    return translate(row->label);
}

void handle_shortcuts(App& app, const UiContext& ui) {
    for (const Shortcut& row : SHORTCUTS) {
        // Must come before the presses are taken: Delete, Backspace and the arrows then remain in
        // the input for the text field.
        if (row.while_typing == WhileTyping::LeavesKeys && text_field_wants_keyboard()) continue;
        if (!take_presses(row)) continue;
        // Must come after the presses are taken: Ctrl+A typed in a text field is used up, yet the
        // pages keep their selection.
        if (row.while_typing == WhileTyping::TakesOnly && text_field_wants_keyboard()) continue;
        row.effect(app, ui);
    }
}

}  // namespace vyk
