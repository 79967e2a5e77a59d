/*
 * Lays out the scan settings as a row of labelled combo boxes, two check boxes and the password
 * field, each editing its value through a reference. Fixed tables pair the enum values with German
 * keys; they supply the list entries, the text of the closed box and the width of the box.
 * scan_settings_panel binds the App's fields, scan_settings_grid builds the texts anew on each
 * call and passes them to labelled_combo, and the *_combo_list functions fill an opened list.
 */
#include "ui/scan_settings.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <vector>

#include "i18n/translate.h"
#include "main/theme_palette.h"
#include "toolkit/scale.h"
#include "ui/kit/icon_numbers.h"

namespace vyk {

namespace {

constexpr float SPACE_AFTER_COMBO_PT = 6;
constexpr float PASSWORD_WIDTH_PT = 200;

template <typename Value>
struct Entry {
    Value value;
    std::string_view text;  // a German key, or a text shown as it is
    // False for names that are the same in the languages offered, such as "A4"; these bypass
    // translate.
    bool translated = true;
};

template <typename Value>
std::string shown(const Entry<Value>& entry) {
    return std::string(entry.translated ? translate(entry.text) : entry.text);
}

// Flatbed has to stay at index 0 and Feeder at index 1, because scan_settings_grid picks the text
// of the closed box by these positions.
constexpr std::array<Entry<ScanSource>, 2> SOURCES = {{
    {ScanSource::Flatbed, "Flachbett"},
    {ScanSource::Feeder, "Einzug (mehrere Seiten)"},
}};
// The order must follow the numeric values of ColorMode: scan_settings_grid uses the value as an
// index into the texts. A reordered table would still store the right value on a click, but the
// closed box would show another name.
constexpr std::array<Entry<ColorMode>, 3> MODES = {{
    {ColorMode::Color, "Farbe"},
    {ColorMode::Grayscale, "Graustufen"},
    {ColorMode::BlackWhite, "Schwarzweiß"},
}};
// In the numeric order of PaperSize, for the same reason as MODES.
constexpr std::array<Entry<PaperSize>, 4> PAPERS = {{
    {PaperSize::Auto, "Automatisch"},
    {PaperSize::A4, "A4", false},
    {PaperSize::A5, "A5", false},
    {PaperSize::UsLetter, "US Letter"},
}};
// The position is the value: quality_combo_list casts the index back to PdfQuality, so a reordered
// name would store another quality.
constexpr std::array<std::string_view, 3> QUALITY_NAMES = {"Klein", "Standard", "Hoch"};

// One selectable entry per value; a click on another value than the field's stores it.
template <typename Value>
void combo_entry(const std::string& text, Value& field, Value value) {
    if (ImGui::Selectable(text.c_str(), field == value) && field != value) field = value;
}

// Keeps the table's order, so index i of the result belongs to entries[i].
template <typename Value, std::size_t N>
std::vector<std::string> entry_texts(const std::array<Entry<Value>, N>& entries) {
    std::vector<std::string> texts;
    for (const Entry<Value>& entry : entries)
        texts.push_back(shown(entry));
    return texts;
}

template <typename Value, std::size_t N>
void combo_entries(Value& field, const std::array<Entry<Value>, N>& entries) {
    for (const Entry<Value>& entry : entries)
        combo_entry(shown(entry), field, entry.value);
}

// Used for the list entries and for the closed box, so both show a resolution in the same form.
std::string dpi_text(std::uint32_t dpi) {
    return std::to_string(dpi) + " dpi";
}

// The combo box's width: the one asked for, or wider where a translation would not fit.
float combo_width(float width_pt, const std::vector<std::string>& entries) {
    float widest = 0;
    for (const std::string& entry : entries)
        widest = std::max(widest, ImGui::CalcTextSize(entry.c_str()).x);
    // Room for the text, the padding on both sides and the arrow button, which is a square of the
    // frame height. With a widest text of 100 pixels, padding 4 and frame height 20 this gives
    // 128, which wins over a requested width of 120 pixels.
    const float needed = widest + 2 * ImGui::GetStyle().FramePadding.x + ImGui::GetFrameHeight();
    return std::max(pt(width_pt), needed);
}

// The label and its combo box as one item, so a wrapped line never parts them.
template <typename Fill>
void labelled_combo(ToolRow& row, std::string_view label, const char* id, float combo_width,
                    const std::string& current, Fill fill) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 label_size = ImGui::CalcTextSize(label.data(), label.data() + label.size());
    // Has to match what is drawn below: SameLine puts ItemSpacing.x between label and box. A sum
    // too small would let the box run past the place reserved for it.
    const float width = label_size.x + style.ItemSpacing.x + combo_width;
    if (row.place(ImVec2(width, ImGui::GetFrameHeight()))) {
        ImGui::PushStyleColor(ImGuiCol_Text, im_color(theme_colors().muted_text));
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(label.data(), label.data() + label.size());
        ImGui::PopStyleColor();
        ImGui::SameLine();
        ImGui::SetNextItemWidth(combo_width);
        // EndCombo may be called only when BeginCombo returned true, that is while the list is
        // open; fill therefore runs only then.
        if (ImGui::BeginCombo(id, current.c_str())) {
            fill();
            ImGui::EndCombo();
        }
    }
    // Added even when place() refused the item, so the spacing calls don't depend on what is
    // drawn.
    row.space(SPACE_AFTER_COMBO_PT);
}

void check_box(ToolRow& row, std::string_view label, bool& flag, std::string_view hover) {
    const std::string text(label);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The width Checkbox takes up: a square of the frame height, the inner spacing and the text.
    // The row needs it before the box is drawn, to decide on the place.
    const float width =
        ImGui::GetFrameHeight() + style.ItemInnerSpacing.x + ImGui::CalcTextSize(text.c_str()).x;
    if (!row.place(ImVec2(width, ImGui::GetFrameHeight()))) return;
    ImGui::Checkbox(text.c_str(), &flag);
    hover_text(hover);
}

// The lock and the field as one item. The field masks every character, so the password is
// never drawn as text.
void password_field(ToolRow& row, std::string& password) {
    const float lock_width = pt(16) + ImGui::GetStyle().ItemSpacing.x;
    if (!row.place(ImVec2(lock_width + pt(PASSWORD_WIDTH_PT), ImGui::GetFrameHeight()))) return;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Centres the 16 point lock in the row's height: with a frame height of 24 pixels and a lock
    // of 16 it starts 4 pixels down. The cursor is then set back to the top of the row for the
    // field.
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + (ImGui::GetFrameHeight() - pt(16)) / 2));
    icon_image_item(icons::PASSWORD, icon_tint(true));
    ImGui::SetCursorScreenPos(ImVec2(at.x + lock_width, at.y));
    const std::string hint(translate("Passwort (optional)"));
    ImGui::SetNextItemWidth(pt(PASSWORD_WIDTH_PT));
    // This overload from imgui_stdlib edits the std::string itself and resizes it as the user
    // types, so no fixed buffer limits the length.
    ImGui::InputTextWithHint("##password", hint.c_str(), &password, ImGuiInputTextFlags_Password);
    hover_text(
        translate("Mit Passwort schützen: Das PDF lässt sich nur mit diesem Passwort öffnen"));
}

}  // namespace

void scan_settings_panel(App& app, ToolRow& row) {
    row.set_spacing(8);
    ScanOptions& options = app.scan_options;
    // The initialisers must follow the declaration order of ScanSettingsFields. Exchanging ocr and
    // autofix would still compile, as both are bool, and each check box would then edit the
    // other's setting.
    scan_settings_grid(row, !app.scanning,
                       {app.ocr, app.password, options.source, options.mode, options.dpi,
                        options.paper, options.autofix, app.quality});
}

void scan_settings_grid(ToolRow& row, bool enabled, const ScanSettingsFields& fields) {
    // Needs its EndDisabled at the end, so there must be no early return in between.
    ImGui::BeginDisabled(!enabled);
    const auto sources = entry_texts(SOURCES);
    labelled_combo(row, translate("Quelle"), "##source", combo_width(190, sources),
                   sources[fields.source == ScanSource::Feeder ? 1 : 0],
                   [&] { source_combo_list(fields.source); });
    // A mode beyond the table is clamped to the last entry for display, so the index stays in
    // range: a value of 5 shows entry 2. The field itself is not changed.
    const auto modes = entry_texts(MODES);
    labelled_combo(row, translate("Farbe"), "##mode", combo_width(120, modes),
                   modes[std::min<std::size_t>(static_cast<std::size_t>(fields.mode), 2)],
                   [&] { mode_combo_list(fields.mode); });
    std::vector<std::string> resolutions;
    for (std::uint32_t choice : DPI_CHOICES)
        resolutions.push_back(dpi_text(choice));
    // The closed box shows the field's own number, not an entry of the list. A resolution that
    // isn't among DPI_CHOICES is therefore still displayed, with no entry marked as selected.
    labelled_combo(row, translate("Auflösung"), "##dpi", combo_width(80, resolutions),
                   dpi_text(fields.dpi), [&] { dpi_combo_list(fields.dpi); });
    const auto papers = entry_texts(PAPERS);
    labelled_combo(row, translate("Format"), "##paper", combo_width(110, papers),
                   papers[std::min<std::size_t>(static_cast<std::size_t>(fields.paper), 3)],
                   [&] { paper_combo_list(fields.paper); });
    // Translated once here and used three times: for the width, for the closed box and for the
    // list entries.
    const std::array<std::string, 3> qualities = {std::string(translate(QUALITY_NAMES[0])),
                                                  std::string(translate(QUALITY_NAMES[1])),
                                                  std::string(translate(QUALITY_NAMES[2]))};
    labelled_combo(row, translate("PDF-Qualität"), "##quality",
                   combo_width(100, {qualities.begin(), qualities.end()}),
                   qualities[std::min<std::size_t>(static_cast<std::size_t>(fields.quality), 2)],
                   [&] { quality_combo_list(fields.quality, qualities); });

    check_box(row, translate("Automatisch begradigen und zuschneiden"), fields.autofix,
              translate("Beim Scannen jede Seite automatisch begradigen und – wenn der Papierrand "
                        "sichtbar ist – zuschneiden"));
    check_box(row, translate("Texterkennung (OCR)"), fields.ocr,
              translate("Macht das PDF durchsuchbar (nur unter Windows, kann beim Speichern etwas "
                        "dauern)"));
    password_field(row, fields.password);
    ImGui::EndDisabled();
}

void source_combo_list(ScanSource& source) {
    combo_entries(source, SOURCES);
}

void mode_combo_list(ColorMode& mode) {
    combo_entries(mode, MODES);
}

void dpi_combo_list(std::uint32_t& dpi) {
    for (std::uint32_t choice : DPI_CHOICES)
        combo_entry(dpi_text(choice), dpi, choice);
}

void paper_combo_list(PaperSize& paper) {
    combo_entries(paper, PAPERS);
}

void quality_combo_list(PdfQuality& quality, const std::array<std::string, 3>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        combo_entry(names[i], quality, static_cast<PdfQuality>(i));
}

}  // namespace vyk
