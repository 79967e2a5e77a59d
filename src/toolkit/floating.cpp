/*
 * Everything here draws into the current ImGui window. An area is a borderless, transparent
 * window; a popup frame groups the content inside a window, measures it, and only then paints the
 * shadow, fill and outline behind it. The PopupFrame returned by the begin call carries the
 * corner, margin and radius to the end call, which must run in the same window because the split
 * draw channels belong to its draw list.
 */
#include "toolkit/floating.h"

#include <imgui_internal.h>

#include <cmath>
#include <numbers>

#include "toolkit/scale.h"

namespace vyk {

namespace {

constexpr ImGuiWindowFlags AREA_FLAGS =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav;

// The popup shadow: a few widening, fading layers, offset downwards.
constexpr int SHADOW_LAYERS = 4;
constexpr float SHADOW_OFFSET_PT = 3.0f;
constexpr int SHADOW_ALPHA = 14;

// One turn of the spinner in this many seconds; the arc covers this share of the ring.
constexpr double SPINNER_TURN_SECONDS = 1.0;
constexpr float SPINNER_ARC = 0.7f;

}  // namespace

void begin_foreground_area(const char* id, ImVec2 top_left) {
    ImGui::SetNextWindowPos(top_left);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::Begin(id, nullptr, AREA_FLAGS);
    ImGui::PopStyleColor();
    // Begin has already used these values, so popping them here gives the content the theme's own
    // styles again. The count must match the three pushes above.
    ImGui::PopStyleVar(3);
    // Above the panels whatever was clicked last; the panels never come to the front.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
}

void end_foreground_area() {
    ImGui::End();
}

float popup_rounding_pt() {
    // Dividing by the scale undoes the style's pixel size: 12 pixels at scale 2 give 6 points,
    // ready to be passed to begin_popup_frame.
    return ImGui::GetStyle().PopupRounding / content_scale();
}

PopupFrame begin_popup_frame(float margin_pt, float rounding_pt) {
    PopupFrame frame{ImGui::GetCursorScreenPos(), pt(margin_pt), pt(rounding_pt)};
    // The frame is drawn behind the content once the content's size is known.
    ImGui::GetWindowDrawList()->ChannelsSplit(2);
    // Channel 1 takes the content and channel 0 is kept for the frame, since the merge puts
    // channel 0 underneath.
    ImGui::GetWindowDrawList()->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(
        ImVec2(frame.outer_min.x + frame.margin, frame.outer_min.y + frame.margin));
    ImGui::BeginGroup();
    return frame;
}

void end_popup_frame(const PopupFrame& frame) {
    ImGui::EndGroup();
    const ImVec2 content_max = ImGui::GetItemRectMax();
    const ImVec2 max(content_max.x + frame.margin, content_max.y + frame.margin);
    // The group covers the content only. Going back to the corner and placing a Dummy of the full
    // size makes the layout count the margins on all sides, so an auto-sized window grows to hold
    // them.
    ImGui::SetCursorScreenPos(frame.outer_min);
    ImGui::Dummy(ImVec2(max.x - frame.outer_min.x, max.y - frame.outer_min.y));

    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSetCurrent(0);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The shadow reaches beyond the window's own rectangle and would be cut off by its clipping.
    draw->PushClipRectFullScreen();
    // The translucent layers overlap, so the shadow is darkest near the frame, where all four lie
    // on top of each other, and faintest at the rim, which only the widest one reaches.
    for (int layer = SHADOW_LAYERS; layer >= 1; --layer) {
        const float grow = pt(float(layer));
        draw->AddRectFilled(
            ImVec2(frame.outer_min.x - grow, frame.outer_min.y - grow + pt(SHADOW_OFFSET_PT)),
            ImVec2(max.x + grow, max.y + grow + pt(SHADOW_OFFSET_PT)),
            IM_COL32(0, 0, 0, SHADOW_ALPHA), frame.rounding + grow);
    }
    draw->PopClipRect();
    draw->AddRectFilled(frame.outer_min, max, ImGui::GetColorU32(ImGuiCol_WindowBg),
                        frame.rounding);
    if (style.WindowBorderSize > 0) {
        draw->AddRect(frame.outer_min, max, ImGui::GetColorU32(ImGuiCol_Border), frame.rounding, 0,
                      style.WindowBorderSize);
    }
    draw->ChannelsMerge();
}

void spinner(float size_pt) {
    const float size = pt(size_pt);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    const float thickness = size / 8;
    // A stroke is centred on its path, so half the thickness comes off to keep the ring inside the
    // square: size 16 gives thickness 2 and radius 7.
    const float radius = size / 2 - thickness / 2;
    const ImVec2 centre(min.x + size / 2, min.y + size / 2);
    const float turn = 2 * std::numbers::pi_v<float>;
    // Only the fraction of the current turn counts: at 2.25 seconds the arc starts a quarter turn
    // round.
    const float start = float(std::fmod(ImGui::GetTime() / SPINNER_TURN_SECONDS, 1.0)) * turn;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PathArcTo(centre, radius, start, start + SPINNER_ARC * turn, 24);
    draw->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, thickness);
}

}  // namespace vyk
