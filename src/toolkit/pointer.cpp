#include "toolkit/pointer.h"

#include <imgui_internal.h>

#include "toolkit/scale.h"

namespace vyk {

namespace {

struct CursorRequest {
    int frame = -1;
    PointerCursor cursor = PointerCursor::Default;
};

CursorRequest& cursor_request() {
    static CursorRequest request;
    return request;
}

}  // namespace

void set_pointer_cursor(PointerCursor cursor) {
    cursor_request() = {ImGui::GetFrameCount(), cursor};
}

PointerCursor pointer_cursor() {
    const CursorRequest& request = cursor_request();
    return request.frame == ImGui::GetFrameCount() ? request.cursor : PointerCursor::Default;
}

PointerSense sense_pointer(const char* id, ImVec2 min, ImVec2 max) {
    PointerSense sense;
    if (!(max.x - min.x >= 1.0f && max.y - min.y >= 1.0f)) return sense;
    ImGui::SetCursorScreenPos(min);
    const bool released_over = ImGui::InvisibleButton(id, ImVec2(max.x - min.x, max.y - min.y));

    const ImGuiIO& io = ImGui::GetIO();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID item = ImGui::GetID(id);
    bool dragging = storage->GetBool(item, false);
    sense.hovered = ImGui::IsItemHovered();
    sense.press_position = io.MouseClickedPos[ImGuiMouseButton_Left];
    sense.position = io.MousePos;
    sense.delta = io.MouseDelta;

    const float threshold = pt(DRAG_THRESHOLD_PT);
    if (ImGui::IsItemActive() && !dragging &&
        io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] > threshold * threshold) {
        dragging = sense.drag_started = true;
        sense.delta = ImVec2(sense.position.x - sense.press_position.x,
                             sense.position.y - sense.press_position.y);
    }
    sense.dragging = dragging && ImGui::IsItemActive();
    if (ImGui::IsItemDeactivated()) {
        sense.drag_stopped = dragging;
        sense.clicked = released_over && !dragging;
        dragging = false;
    }
    storage->SetBool(item, dragging);
    return sense;
}

PointerSense sense_click_and_drag(const char* id, ImVec2 size) {
    PointerSense sense;
    const bool released_over = ImGui::InvisibleButton(id, size);
    const ImGuiID item = ImGui::GetItemID();
    const ImGuiIO& io = ImGui::GetIO();
    sense.hovered = ImGui::IsItemHovered();
    sense.press_position = io.MouseClickedPos[ImGuiMouseButton_Left];
    sense.position = io.MousePos;
    sense.delta = io.MouseDelta;

    // A press that turned into a drag is no click, even when it ends over the same rectangle.
    const bool dragged = ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
    sense.clicked = released_over && !(ImGui::IsMouseReleased(ImGuiMouseButton_Left) && dragged);

    // The drag is reported once, in the frame it passes the threshold; the GUI library keeps the
    // mark with the window until the press ends.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const bool active = ImGui::IsItemActive();
    const bool reported = storage->GetBool(item, false);
    sense.dragging = active && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    sense.drag_started = sense.dragging && !reported;
    sense.drag_stopped = reported && !active;
    if (sense.drag_started) {
        sense.delta = ImVec2(sense.position.x - sense.press_position.x,
                             sense.position.y - sense.press_position.y);
    }
    storage->SetBool(item, active && (reported || sense.dragging));
    return sense;
}

}  // namespace vyk
