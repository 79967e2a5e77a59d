/*
 * Lays out the top panel as a stack of rows, each ended before the next one is placed under its
 * bottom edge. The widgets work on App directly: a press flips a flag there or starts a search, a
 * scan or the adding of pictures. The rows for the scan settings and the annotation tools exist
 * only while their flags are set, and those flags are read after the second row has run. The
 * scanner list and the selected index in App feed both the combo's preview and its entries.
 */
#include "ui/tool_bar.h"

#include <string>
#include <string_view>

#include "annot/ui/annotation_tool_bar.h"
#include "i18n/translate.h"
#include "i18n/utf8.h"
#include "main/page_list.h"
#include "main/save.h"
#include "main/scan_start.h"
#include "main/theme_palette.h"
#include "scan/discovery.h"
#include "toolkit/scale.h"
#include "ui/kit/file_commands.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/shortcuts.h"
#include "ui/page_commands.h"
#include "ui/save_and_settings.h"
#include "ui/scan_settings.h"

namespace vyk {

namespace {

constexpr float ROW_GAP_PT = 8;
constexpr float SCANNER_COMBO_WIDTH_PT = 250;
// The scanner row holds the primary buttons, which are taller than the other widgets.
constexpr float SCANNER_ROW_HEIGHT_PT = 30;

// The next row starts this far below the last one.
void move_below(const ToolRow& row, float gap_pt) {
    // Keeps the cursor's x and replaces only its y, so the gap counts from the row's bottom and
    // not from where the last widget left the cursor.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row.bottom() + pt(gap_pt)));
}

// The index may lie past the list, as 0 does in an empty one. The placeholder then tells a search
// still running from one that is not.
std::string shown_scanner(const App& app) {
    if (app.selected_scanner < app.scanners.size())
        return scanner_display_name(app.scanners[app.selected_scanner]);
    return std::string(translate(app.searching_scanners ? "Suche …" : "Kein Scanner gefunden"));
}

// Scanner names come from the devices and may be longer than the combo box: such a name is cut
// at a whole character and ends in "…".
std::string fitted(std::string text, float width) {
    if (ImGui::CalcTextSize(text.c_str()).x <= width) return text;
    constexpr std::string_view ELLIPSIS = "…";
    // Measures with the ellipsis attached, so that the two fit together. If not even one character
    // fits beside it, the loop ends at the empty text and the ellipsis alone is returned, even
    // where that is wider than `width`.
    while (!text.empty() && ImGui::CalcTextSize((text + std::string(ELLIPSIS)).c_str()).x > width)
        drop_last_character(text);
    // A cut right after a word would leave a gap: "Flat bed" shortened to "Flat " becomes "Flat…".
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text + std::string(ELLIPSIS);
}

// The scanner combo: its preview shows what fits before the arrow button, the whole name then
// as hover text.
void scanner_combo(App& app) {
    const float width = pt(SCANNER_COMBO_WIDTH_PT);
    const ImGuiStyle& style = ImGui::GetStyle();
    const std::string name = shown_scanner(app);
    // The arrow button is a square of the frame height, and the text is padded on both sides: of
    // 250 pixels, a frame height of 28 and a padding of 12 leave 198 for the name.
    const std::string preview =
        fitted(name, width - ImGui::GetFrameHeight() - 2 * style.FramePadding.x);
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##device", preview.c_str())) {
        device_combo_list(app.scanners, app.selected_scanner);
        ImGui::EndCombo();
    }
    if (preview != name) hover_text(name);
}

void start_scanner_search(App& app, const UiContext& ui) {
    // Disables the search button, so a second search cannot be started from it meanwhile. The
    // combo comes earlier in the row, so its placeholder follows in the next frame.
    app.searching_scanners = true;
    app.status = {StatusKind::Info, std::string(translate("Scanner werden gesucht …"))};
    spawn_scanner_discovery(app.message_tx, ui);
}

void toggle_annotate(App& app) {
    app.annotate = !app.annotate;
    // Leaving annotation mode returns to the view tool, so no drawing tool stays chosen while its
    // row is hidden.
    app.tool = app.annotate ? AnnotationTool::Pen : AnnotationTool::View;
    app.pending_text.reset();
}

}  // namespace

void tool_bar_panel(App& app, const UiContext& ui) {
    ToolRow first(10, SCANNER_ROW_HEIGHT_PT);
    scanner_row(app, ui, first);
    first.end();

    move_below(first, ROW_GAP_PT);
    ToolRow second(8);
    second_tool_row(app, ui, second);
    second.end();
    const ToolRow* last = &second;

    // Lives outside the block because `last` may point into it, and the annotation row still reads
    // its bottom after the block has ended.
    std::optional<ToolRow> details;
    if (app.details) {
        move_below(*last, ROW_GAP_PT);
        details.emplace(8);
        scan_settings_panel(app, *details);
        details->end();
        last = &*details;
    }
    if (app.annotate) {
        move_below(*last, ROW_GAP_PT);
        ToolRow annotation(6);
        annotation_tool_group(app, !app.pages.empty() && !app.scanning, annotation);
        annotation.end();
    }
}

void scanner_row(App& app, const UiContext& ui, ToolRow& row) {
    row.set_spacing(10);
    row_label(row, translate("Scanner"), theme_colors().muted_text);

    if (row.place(ImVec2(pt(SCANNER_COMBO_WIDTH_PT), ImGui::GetFrameHeight()))) scanner_combo(app);

    if (row_icon_button(row, {.icon = icons::SEARCH_AGAIN,
                              .label = translate("Neu suchen"),
                              .enabled = !app.scanning && !app.searching_scanners})) {
        start_scanner_search(app, ui);
    }

    row.space(6);
    // A running search does not block scanning once a scanner is listed; a save in progress does.
    const bool can_scan = !app.scanning && !app.saving && !app.scanners.empty();
    if (row_primary_button(row, icons::SCAN,
                           translate(app.pages.empty() ? "Scannen" : "Weitere Seite scannen"),
                           can_scan, shortcut_label(Action::Scan))) {
        start_scan(app, ui);
    }

    row.right_to_left(10, [&](ToolRow& actions) { tool_bar_actions(app, ui, actions); });
}

void second_tool_row(App& app, const UiContext& ui, ToolRow& row) {
    row.set_spacing(8);
    if (row_icon_button(
            row,
            {.icon = icons::DETAILS,
             .label = translate(app.details ? "Details ausblenden" : "Details einblenden")},
            translate("Quelle, Farbe, Auflösung und Papierformat"))) {
        // The panel reads the flag after this row, so the settings appear or vanish in this same
        // frame, while the label, chosen before the press, changes in the next.
        app.details = !app.details;
    }
    // Its press already drops an open text entry, which the press would otherwise commit by
    // taking the entry's focus.
    bool pressed = false;
    if (row_icon_button(
            row,
            {.icon = icons::ANNOTATE, .label = translate("Kommentieren"), .selected = app.annotate},
            translate("Kommentar-Werkzeuge"), &pressed)) {
        toggle_annotate(app);
    }
    if (pressed) app.pending_text.reset();
    if (row_icon_button(row,
                        {.icon = icons::ADD_PICTURES,
                         .label = translate("Bilder hinzufügen …"),
                         .enabled = !app.scanning && !app.saving},
                        shortcut_label(Action::AddPictures))) {
        pick_and_add_images(app, ui);
    }
    row.right_to_left(6, [&](ToolRow& commands) { page_command_bar(app, ui, commands); });
}

void annotation_tool_group(App& app, bool enabled, ToolRow& row) {
    row.set_spacing(6);
    annotation_tool_bar(row, app, enabled);
}

void device_combo_list(const std::vector<ScannerDevice>& scanners, std::size_t& selected) {
    for (std::size_t i = 0; i < scanners.size(); ++i) {
        // The index keeps the entries' ids apart when two devices have the same display name.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(scanner_display_name(scanners[i]).c_str(), i == selected) &&
            i != selected) {
            selected = i;
        }
        ImGui::PopID();
    }
}

}  // namespace vyk
