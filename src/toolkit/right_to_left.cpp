/*
 * Keeps each item's width in the window's state storage under the row's id plus the item's index;
 * place_next reads it and placed writes it, so the two must alternate around each item.
 */
#include "toolkit/right_to_left.h"

namespace vyk {

RightToLeft begin_right_to_left(const char* id) {
    ImGui::SameLine();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    return {ImGui::GetID(id), right, ImGui::GetCursorScreenPos().y, 0};
}

void place_next(RightToLeft& row) {
    const float width = ImGui::GetStateStorage()->GetFloat(row.id + ImGuiID(row.index), 0.0f);
    if (row.index > 0) ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(row.right - width, row.top));
}

void placed(RightToLeft& row) {
    const float width = ImGui::GetItemRectSize().x;
    ImGui::GetStateStorage()->SetFloat(row.id + ImGuiID(row.index), width);
    // With right 400, width 60 and spacing 8, the next item ends at 332.
    row.right -= width + ImGui::GetStyle().ItemSpacing.x;
    ++row.index;
}

}  // namespace vyk
