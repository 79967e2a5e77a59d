/*
 * Keeps the frame's cursor request and tells clicks from drags over a rectangle. Both sensors lay
 * an invisible button, fill a fresh PointerSense from the mouse state, and carry one bool per item
 * from frame to frame in the window's state storage. That bool remembers that the current press
 * has become a drag, so the start and the end of a drag are each reported in one frame.
 */
#include "toolkit/pointer.h"

#include <imgui_internal.h>

#include "toolkit/context_storage.h"
#include "toolkit/scale.h"

namespace vyk {

// The request is kept in the context's storage with the number of the frame that made it.
void set_pointer_cursor(PointerCursor cursor) {
    ImGuiStorage* storage = context_storage();
    if (!storage) return;
    // The frame number serves as the expiry: a request lapses once the count moves on, so nothing
    // has to reset the cursor.
    storage->SetInt(context_key("##cursor_frame"), ImGui::GetFrameCount());
    storage->SetInt(context_key("##cursor"), int(cursor));
}

PointerCursor pointer_cursor() {
    const ImGuiStorage* storage = context_storage();
    // A context that has had no request yields -1, which equals no frame count, so it gets the
    // default cursor.
    if (!storage || storage->GetInt(context_key("##cursor_frame"), -1) != ImGui::GetFrameCount())
        return PointerCursor::Default;
    return PointerCursor(storage->GetInt(context_key("##cursor"), 0));
}

PointerSense sense_pointer(const char* id, ImVec2 min, ImVec2 max) {
    PointerSense sense;
    // Written as a negated test so that a NaN coordinate is turned away as well. The early return
    // adds no item and leaves the layout cursor where it was.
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
    // The library records the greatest squared distance since the press, so moving back towards
    // the start doesn't undo a drag. At a content scale of 1.5 the threshold is 3 pixels, compared
    // as 9.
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
    // Activation from the keyboard comes without a mouse release, so a leftover drag distance
    // can't cancel it.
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
    // Cleared as soon as the item is inactive, so the next press can report a start of its own.
    storage->SetBool(item, active && (reported || sense.dragging));
    return sense;
}

}  // namespace vyk
