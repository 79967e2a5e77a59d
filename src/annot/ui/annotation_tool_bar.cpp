/*
 * Lays out one row of controls and applies each click straight to App: the tool, the colour index
 * and the thickness index steer what the page canvas draws next, while the page commands change
 * the current page's annotations at once. The swatches and cells are invisible buttons from
 * sensing_area with shapes painted over them through the window's draw list. When the row is only
 * being measured, sensing_area yields nothing and they neither draw nor react.
 */
#include "annot/ui/annotation_tool_bar.h"

#include <imgui.h>

#include <array>
#include <optional>
#include <string_view>

#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/theme_palette.h"
#include "toolkit/scale.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/shortcuts.h"

namespace vyk {

namespace {

constexpr float GROUP_GAP_PT = 10;
constexpr float SWATCH_PT = 22;
constexpr float SWATCH_RADIUS_PT = 8;
// Half of SWATCH_PT, so the ring of the current colour runs along the edge of its click area.
constexpr float CURRENT_RING_RADIUS_PT = 11;
constexpr float HOVER_RING_RADIUS_PT = 10;
constexpr float CELL_WIDTH_PT = 30;
constexpr float CELL_HEIGHT_PT = 24;
constexpr float CELL_CORNER_PT = 5;
constexpr float CELL_LINE_INSET_PT = 7;
// Only the lines drawn in the cells; the stroke widths put on the page are the presets in
// annotation.h. The index into this array becomes thickness_index, which also indexes those
// presets, so the lengths must agree.
constexpr std::array<float, 3> CELL_LINE_WIDTHS_PT = {1.5f, 3.0f, 5.5f};

struct ToolEntry {
    AnnotationTool tool;
    std::size_t icon;
    // German source text, which tool_buttons passes to translate as the lookup key.
    std::string_view hover;
};

constexpr std::array<ToolEntry, 8> TOOLS = {{
    {AnnotationTool::View, icons::TOOL_VIEW, "Ansehen (kein Werkzeug)"},
    {AnnotationTool::Pen, icons::TOOL_PEN, "Stift"},
    {AnnotationTool::Highlighter, icons::TOOL_HIGHLIGHTER, "Textmarker"},
    {AnnotationTool::Arrow, icons::TOOL_ARROW, "Pfeil"},
    {AnnotationTool::Rectangle, icons::TOOL_RECTANGLE, "Rechteck"},
    {AnnotationTool::Ellipse, icons::TOOL_ELLIPSE, "Ellipse"},
    {AnnotationTool::Text, icons::TOOL_TEXT, "Text"},
    {AnnotationTool::Redact, icons::TOOL_REDACT,
     "Schwärzen (wird beim Speichern endgültig ins Bild eingebrannt)"},
}};

// A click-sensing area drawn by its caller.
struct Area {
    bool clicked;
    bool hovered;
    ImVec2 min, max;
    ImVec2 centre() const { return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2); }
};

// Area `index` of a kind; none while the row is only measured.
std::optional<Area> sensing_area(ToolRow& row, const char* kind, std::size_t index, float width_pt,
                                 float height_pt) {
    const ImVec2 size(pt(width_pt), pt(height_pt));
    if (!row.place(size)) return std::nullopt;
    // Both ids are needed: colour 0 and thickness 0 share the label ##area and the index, and
    // without the kind they would be one widget to ImGui.
    ImGui::PushID(kind);
    ImGui::PushID(static_cast<int>(index));
    const bool clicked = ImGui::InvisibleButton("##area", size);
    ImGui::PopID();
    ImGui::PopID();
    // These calls describe the last submitted item, so they must run before another widget is
    // added.
    return Area{clicked, ImGui::IsItemHovered(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

Rgba8 rgba(Rgb color) {
    return {color.r, color.g, color.b, 255};
}

// An open text entry would be committed when the press on a tool button takes its focus, so
// the press already drops it, and the click then picks the tool.
void tool_buttons(ToolRow& row, App& app) {
    for (const ToolEntry& entry : TOOLS) {
        bool pressed = false;
        const bool clicked =
            row_icon_button(row, {.icon = entry.icon, .selected = app.tool == entry.tool},
                            translate(entry.hover), &pressed);
        if (pressed || clicked) app.pending_text.reset();
        if (clicked) app.tool = entry.tool;
    }
}

void colour_swatches(ToolRow& row, App& app) {
    const ThemeColors& palette = theme_colors();
    for (std::size_t i = 0; i < ANNOTATION_COLORS.size(); ++i) {
        const auto swatch = sensing_area(row, "colour", i, SWATCH_PT, SWATCH_PT);
        if (!swatch) continue;
        // Handled before the drawing below, so the clicked swatch already gets its ring in this
        // frame.
        if (swatch->clicked) app.color_index = i;
        ImDrawList* draw_list = ImGui::GetWindowDrawList();
        draw_list->AddCircleFilled(swatch->centre(), pt(SWATCH_RADIUS_PT),
                                   im_color_in_scope(rgba(ANNOTATION_COLORS[i])), 32);
        if (app.color_index == i) {
            draw_list->AddCircle(swatch->centre(), pt(CURRENT_RING_RADIUS_PT),
                                 im_color_in_scope(palette.accent), 32, pt(2));
        } else if (swatch->hovered) {
            draw_list->AddCircle(swatch->centre(), pt(HOVER_RING_RADIUS_PT),
                                 im_color_in_scope(palette.muted_text), 32, pt(1));
        }
        hover_text(translate("Farbe"));
    }
}

void thickness_cells(ToolRow& row, App& app) {
    const ThemeColors& palette = theme_colors();
    const Rgba8 text = rgba8(ImGui::GetStyleColorVec4(ImGuiCol_Text));
    for (std::size_t i = 0; i < CELL_LINE_WIDTHS_PT.size(); ++i) {
        const auto cell = sensing_area(row, "thickness", i, CELL_WIDTH_PT, CELL_HEIGHT_PT);
        if (!cell) continue;
        if (cell->clicked) app.thickness_index = i;
        ImDrawList* draw_list = ImGui::GetWindowDrawList();
        if (app.thickness_index == i) {
            draw_list->AddRectFilled(cell->min, cell->max,
                                     im_color_in_scope(palette.selection_fill), pt(CELL_CORNER_PT));
        } else if (cell->hovered) {
            draw_list->AddRectFilled(cell->min, cell->max,
                                     im_color_in_scope(palette.tool_cell_hover),
                                     pt(CELL_CORNER_PT));
        }
        const float y = cell->centre().y;
        // The inset applies at both ends: a 30 pt cell leaves a line of 30 - 2 * 7 = 16 pt.
        draw_list->AddLine(ImVec2(cell->min.x + pt(CELL_LINE_INSET_PT), y),
                           ImVec2(cell->max.x - pt(CELL_LINE_INSET_PT), y), im_color_in_scope(text),
                           pt(CELL_LINE_WIDTHS_PT[i]));
        hover_text(translate("Dicke"));
    }
}

// Null when there are no pages or the index is past the end. The pointer goes into app.pages, so
// adding or removing pages can leave it dangling.
Page* current_page(App& app) {
    return app.current_page < app.pages.size() ? &app.pages[app.current_page] : nullptr;
}

void page_commands(ToolRow& row, App& app) {
    Page* page = current_page(app);
    const bool has_annotations = page && !page->annotations.empty();
    if (row_icon_button(row, {.icon = icons::UNDO, .enabled = has_annotations},
                        shortcut_label(Action::Undo))) {
        undo_last_annotation(app);
    }
    // Without a current page the pointer is null; the dereference below counts on a button with
    // enabled false reporting no click.
    if (row_icon_button(row, {.icon = icons::WASTE_BIN,
                              .label = translate("Alle Kommentare entfernen"),
                              .enabled = has_annotations})) {
        // The selection stays: its index names no annotation until the list grows again, and
        // every user checks it.
        page->annotations.clear();
        app.modified = true;
    }
}

}  // namespace

void annotation_tool_bar(ToolRow& row, App& app, bool enabled) {
    // Covers the whole row, on top of the enabled flags of the page commands. An early return
    // before EndDisabled would leave ImGui's disabled stack unbalanced.
    ImGui::BeginDisabled(!enabled);
    tool_buttons(row, app);
    row.space(GROUP_GAP_PT);
    colour_swatches(row, app);
    row.space(GROUP_GAP_PT);
    thickness_cells(row, app);
    row.space(GROUP_GAP_PT);
    page_commands(row, app);
    ImGui::EndDisabled();
}

}  // namespace vyk
