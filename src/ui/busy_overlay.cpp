#include "ui/busy_overlay.h"

#include <cfloat>
#include <string>
#include <string_view>

#include "i18n/translate.h"
#include "toolkit/floating.h"
#include "toolkit/scale.h"
#include "toolkit/visuals.h"

namespace vyk {

namespace {

constexpr float CONTENT_WIDTH_PT = 220.0f;
constexpr float SPINNER_PT = 28.0f;
constexpr float GAP_AFTER_SPINNER_PT = 8.0f;
constexpr float GAP_BEFORE_BUTTON_PT = 6.0f;

// Puts the next item of `item_width` in the middle of the column.
void centre_next(float left, float width, float item_width) {
    ImGui::SetCursorScreenPos(
        ImVec2(left + (width - item_width) / 2, ImGui::GetCursorScreenPos().y));
}

// A text longer than the column goes on in further lines, each in the middle.
void centred_wrapped_text(std::string_view text, float left, float width) {
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const char* line = text.data();
    const char* end = text.data() + text.size();
    while (line < end) {
        const char* line_end = font->CalcWordWrapPositionA(1.0f, line, end, width);
        if (line_end == line) line_end = line + 1;  // a word wider than the column
        centre_next(left, width, font->CalcTextSizeA(size, FLT_MAX, 0, line, line_end).x);
        ImGui::TextUnformatted(line, line_end);
        line = line_end;
        while (line < end && *line == ' ')
            ++line;
    }
}

std::string_view job_text(bool ocr, bool scanning, bool saving) {
    if (scanning) return translate("Seite wird gescannt …");
    if (saving) {
        return ocr ? translate("PDF wird erstellt – Texterkennung läuft …")
                   : translate("PDF wird erstellt …");
    }
    return translate("Seite wird begradigt …");
}

}  // namespace

void busy_overlay(bool ocr, bool scanning, const CancelFlag& cancel_flag, bool saving) {
    const float width = pt(CONTENT_WIDTH_PT);
    const float left = ImGui::GetCursorScreenPos().x;
    // The gaps between the items are the overlay's own, not the style's.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(width, 0));  // the column's width, whatever its items take
    busy_overlay_content(ocr, scanning, cancel_flag, saving, left, width);
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void busy_overlay_content(bool ocr, bool scanning, const CancelFlag& cancel_flag, bool saving,
                          float left, float width) {
    centre_next(left, width, pt(SPINNER_PT));
    spinner(SPINNER_PT);
    ImGui::Dummy(ImVec2(0, pt(GAP_AFTER_SPINNER_PT)));

    ImGui::PushFont(bold_font());
    centred_wrapped_text(job_text(ocr, scanning, saving), left, width);
    ImGui::PopFont();

    if (!scanning) return;
    ImGui::Dummy(ImVec2(0, pt(GAP_BEFORE_BUTTON_PT)));
    const std::string cancel(translate("Abbrechen"));
    const ImGuiStyle& style = ImGui::GetStyle();
    centre_next(left, width, ImGui::CalcTextSize(cancel.c_str()).x + 2 * style.FramePadding.x);
    if (ImGui::Button(cancel.c_str()) && cancel_flag) cancel_flag->store(true);
}

}  // namespace vyk
