#include "toolkit/scroll_area.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "toolkit/input.h"
#include "toolkit/scale.h"

namespace vyk {

namespace {

constexpr float SCROLL_BAR_PT = 8;
// One notch of the wheel, as far as the GUI library's own wheel step (five lines of text).
constexpr float WHEEL_STEP_LINES = 5;
// Time constant of the glide towards the goal: about 95 % of the way in three of them.
constexpr float GLIDE_SECONDS = 0.05f;
// A frame after a pause counts no longer than this, so the glide never jumps.
constexpr float LONGEST_FRAME_SECONDS = 1.0f / 30;
// The band along the top and bottom edge in which a drag scrolls, and the speed at its outer
// edge and beyond.
constexpr float EDGE_BAND_PT = 40;
constexpr float EDGE_SPEED_PT_PER_SECOND = 900;
// Closer than this to the goal, the glide ends there.
constexpr float SNAP_PIXELS = 1.0f;

// How far into the edge bands the pointer is: −1 at and beyond the top edge, 0 outside both
// bands, 1 at and beyond the bottom edge.
float edge_depth(const ScreenRect& visible) {
    const std::optional<ImVec2> pointer = pointer_in_window();
    if (!pointer) return 0;
    const float band = pt(EDGE_BAND_PT);
    const float top = (visible.min.y + band - pointer->y) / band;
    const float bottom = (pointer->y - (visible.max.y - band)) / band;
    if (top > 0) return -std::min(top, 1.0f);
    if (bottom > 0) return std::min(bottom, 1.0f);
    return 0;
}

ImGuiID goal_key() {
    return ImGui::GetID("##scroll_goal");
}

}  // namespace

ScreenRect begin_vertical_scroll_area(const char* id, float content_width, bool edge_scroll,
                                      const UiContext& ui) {
    // The scroll bar lies in the panel's margin, so the content keeps its full width; the
    // panel's clipping would otherwise cut it.
    ImGuiWindow* panel = ImGui::GetCurrentWindow();
    ImGui::PushClipRect(panel->Rect().Min, panel->Rect().Max, false);
    const float bar = pt(SCROLL_BAR_PT);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, bar);
    ImGui::BeginChild(id, ImVec2(content_width + bar, ImGui::GetContentRegionAvail().y), false,
                      ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground);
    ImGui::PopStyleVar();

    ImGuiWindow* area = ImGui::GetCurrentWindow();
    const ScreenRect visible{area->InnerRect.Min, area->InnerRect.Max};
    const ImGuiIO& io = ImGui::GetIO();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID goal_id = goal_key();
    const ImGuiID placed_id = ImGui::GetID("##scroll_placed");
    const float scroll = area->Scroll.y;
    float goal = storage->GetFloat(goal_id, scroll);
    // The scroll bar, or a shorter content, moved the offset since this area placed it.
    if (scroll != storage->GetFloat(placed_id, scroll)) goal = scroll;

    const float dt = std::min(io.DeltaTime, LONGEST_FRAME_SECONDS);
    if (io.MouseWheel != 0 &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
        goal -= io.MouseWheel * std::floor(WHEEL_STEP_LINES * ImGui::GetFontSize());
    float next = 0;
    const float depth = edge_scroll ? edge_depth(visible) : 0;
    if (depth != 0) {
        // Along the edge the content moves at once, at the speed the pointer asks for, and by at
        // least a pixel.
        const float move = depth * pt(EDGE_SPEED_PT_PER_SECOND) * dt;
        goal = std::clamp(scroll + (std::abs(move) < 1 ? std::copysign(1.0f, move) : move), 0.0f,
                          area->ScrollMax.y);
        next = goal;
    } else {
        goal = std::clamp(goal, 0.0f, area->ScrollMax.y);
        const float remaining = goal - scroll;
        float move = remaining * (1 - std::exp(-dt / GLIDE_SECONDS));
        // The GUI library keeps whole pixels: each frame moves at least one, so the glide
        // always arrives.
        if (std::abs(move) < 1) move = std::clamp(remaining, -1.0f, 1.0f);
        next = std::abs(remaining - move) < SNAP_PIXELS ? goal : scroll + move;
    }
    next = std::floor(next);
    if (next != scroll) {
        ImGui::SetScrollY(next);
        ui.request_repaint();
    }
    storage->SetFloat(goal_id, goal);
    storage->SetFloat(placed_id, next);
    return visible;
}

void scroll_into_view(const ScreenRect& item, const UiContext& ui) {
    ImGuiWindow* area = ImGui::GetCurrentWindow();
    const ImRect visible = area->InnerRect;
    float goal = area->Scroll.y;
    if (item.min.y < visible.Min.y) {
        goal -= visible.Min.y - item.min.y;
    } else if (item.max.y > visible.Max.y) {
        goal += std::min(item.max.y - visible.Max.y, item.min.y - visible.Min.y);
    } else {
        return;
    }
    // Not held to this frame's scroll range: an item added in this frame lies beyond it, and the
    // next frame's range, which holds it, limits the goal.
    ImGui::GetStateStorage()->SetFloat(goal_key(), goal);
    ui.request_repaint();
}

void end_vertical_scroll_area() {
    ImGui::EndChild();
    ImGui::PopClipRect();
}

}  // namespace vyk
