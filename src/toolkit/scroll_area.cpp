#include "toolkit/scroll_area.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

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
// Closer than this to the goal, the glide ends there.
constexpr float SNAP_PIXELS = 1.0f;

}  // namespace

ScreenRect begin_vertical_scroll_area(const char* id, float content_width, const UiContext& ui) {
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
    const ImGuiID goal_id = ImGui::GetID("##scroll_goal");
    const ImGuiID placed_id = ImGui::GetID("##scroll_placed");
    const float scroll = area->Scroll.y;
    float goal = storage->GetFloat(goal_id, scroll);
    // The scroll bar, or a shorter content, moved the offset since this area placed it.
    if (scroll != storage->GetFloat(placed_id, scroll)) goal = scroll;

    const float dt = std::min(io.DeltaTime, LONGEST_FRAME_SECONDS);
    if (io.MouseWheel != 0 &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
        goal -= io.MouseWheel * std::floor(WHEEL_STEP_LINES * ImGui::GetFontSize());
    goal = std::clamp(goal, 0.0f, area->ScrollMax.y);
    const float remaining = goal - scroll;
    float move = remaining * (1 - std::exp(-dt / GLIDE_SECONDS));
    // The GUI library keeps whole pixels: each frame moves at least one, so the glide always
    // arrives.
    if (std::abs(move) < 1) move = std::clamp(remaining, -1.0f, 1.0f);
    const float next = std::floor(std::abs(remaining - move) < SNAP_PIXELS ? goal : scroll + move);
    if (next != scroll) {
        ImGui::SetScrollY(next);
        ui.request_repaint();
    }
    storage->SetFloat(goal_id, goal);
    storage->SetFloat(placed_id, next);
    return visible;
}

void end_vertical_scroll_area() {
    ImGui::EndChild();
    ImGui::PopClipRect();
}

}  // namespace vyk
