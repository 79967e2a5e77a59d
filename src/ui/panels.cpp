#include "ui/panels.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "toolkit/context_storage.h"
#include "toolkit/scale.h"

namespace vyk {

namespace {

// What the panels of this frame have left of the window, kept in the context's storage from
// one panel to the next with the number of the frame; a new frame starts with the whole window.
struct FreeArea {
    ImVec2 min, max;
};

FreeArea free_area() {
    const ImGuiStorage& storage = *context_storage();
    if (storage.GetInt(context_key("##free_frame"), -1) != ImGui::GetFrameCount()) {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        return {viewport->Pos,
                ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y)};
    }
    return {ImVec2(storage.GetFloat(context_key("##free_min_x")),
                   storage.GetFloat(context_key("##free_min_y"))),
            ImVec2(storage.GetFloat(context_key("##free_max_x")),
                   storage.GetFloat(context_key("##free_max_y")))};
}

void keep_free_area(const FreeArea& area) {
    ImGuiStorage& storage = *context_storage();
    storage.SetInt(context_key("##free_frame"), ImGui::GetFrameCount());
    storage.SetFloat(context_key("##free_min_x"), area.min.x);
    storage.SetFloat(context_key("##free_min_y"), area.min.y);
    storage.SetFloat(context_key("##free_max_x"), area.max.x);
    storage.SetFloat(context_key("##free_max_y"), area.max.y);
}

constexpr ImGuiWindowFlags PANEL_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

void begin_panel_window(const char* id, PanelMargins margins, ImU32 fill, ImGuiWindowFlags extra) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding,
                        ImVec2(pt(margins.horizontal), pt(margins.vertical)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
    ImGui::Begin(id, nullptr, PANEL_FLAGS | extra);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
}

// Along the panel's own edge, outside the inner margin that clips its content.
void draw_separator(ImVec2 from, ImVec2 to) {
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->PushClipRectFullScreen();
    draw_list->AddLine(from, to, ImGui::GetColorU32(ImGuiCol_Separator));
    draw_list->PopClipRect();
}

// A full-width strip whose height follows its content. It is placed by the height it measured
// for itself in the last frame, so a change of content settles one or two frames later (see
// end_strip). The heights are kept in the storage of the window the panels are begun in, so
// each GUI context has its own; a strip not yet drawn has none.
void begin_strip(const char* id, bool at_top, PanelMargins margins, ImU32 fill) {
    FreeArea area = free_area();
    float width = area.max.x - area.min.x;
    ImGuiStorage* measured_heights = ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID(id);
    float height = measured_heights->GetFloat(key, 0.0f);
    ImVec2 pos(area.min.x, at_top ? area.min.y : area.max.y - height);
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
    begin_panel_window(id, margins, fill, ImGuiWindowFlags_AlwaysAutoResize);
    measured_heights->SetFloat(key, ImGui::GetWindowSize().y);
    if (at_top) {
        area.min.y += height;
    } else {
        area.max.y -= height;
        draw_separator(ImVec2(pos.x, pos.y + 0.5f), ImVec2(pos.x + width, pos.y + 0.5f));
    }
    keep_free_area(area);
}

}  // namespace

void begin_top_panel(const char* id, PanelMargins margins, ImU32 fill) {
    begin_strip(id, true, margins, fill);
}

void begin_bottom_panel(const char* id, PanelMargins margins, ImU32 fill) {
    begin_strip(id, false, margins, fill);
}

void begin_left_panel(const char* id, float width_pt, PanelMargins margins, ImU32 fill) {
    FreeArea area = free_area();
    float width = pt(width_pt);
    ImVec2 pos = area.min;
    float height = std::max(area.max.y - area.min.y, 1.0f);
    ImGui::SetNextWindowPos(pos);
    ImGui::SetNextWindowSize(ImVec2(width, height));
    begin_panel_window(id, margins, fill, 0);
    area.min.x += width;
    keep_free_area(area);
    float x = pos.x + width - 0.5f;
    draw_separator(ImVec2(x, pos.y), ImVec2(x, pos.y + height));
}

void begin_central_panel(const char* id, ImU32 fill) {
    const FreeArea area = free_area();
    ImGui::SetNextWindowPos(area.min);
    ImGui::SetNextWindowSize(
        ImVec2(std::max(area.max.x - area.min.x, 1.0f), std::max(area.max.y - area.min.y, 1.0f)));
    begin_panel_window(id, {0, 0}, fill, 0);
}

void end_panel() {
    ImGui::End();
}

// The GUI library sizes the strip by this frame's content only in the next frame, and the panels
// after it follow one frame later still. The window loop draws only for input or a repaint
// request, so each of these steps asks for the next frame itself; a strip that stands still asks
// for none.
void end_strip(const UiContext& ui) {
    const ImGuiWindow* strip = ImGui::GetCurrentWindow();
    const float content_height = strip->DC.CursorMaxPos.y - strip->DC.CursorStartPos.y;
    // Read and written by value: a reference into the storage is void once another key goes in.
    ImGuiStorage* last_frame = ImGui::GetStateStorage();
    const ImGuiID height_key = ImGui::GetID("##height");
    const ImGuiID content_key = ImGui::GetID("##content_height");
    if (last_frame->GetFloat(height_key, -1.0f) != strip->Size.y ||
        last_frame->GetFloat(content_key, -1.0f) != content_height) {
        ui.request_repaint();
    }
    last_frame->SetFloat(height_key, strip->Size.y);
    last_frame->SetFloat(content_key, content_height);
    ImGui::End();
}

}  // namespace vyk
