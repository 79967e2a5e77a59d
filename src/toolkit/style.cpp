#include "toolkit/style.h"

#include <algorithm>

namespace vyk {

ImVec4 to_imvec4(Rgba8 color) {
    return ImVec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

ImGuiStyle imgui_style(const ToolkitStyle& settings, bool dark, float content_scale) {
    ImGuiStyle style;
    if (dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    style.ScaleAllSizes(content_scale);  // the defaults; it rounds down, so ours come after
    // A framed widget is as tall as its text plus the vertical padding on both sides, so the
    // minimum height is reached by padding the body text out to it.
    const float to_min_height = (settings.min_widget_height - settings.body_text_size) / 2;
    style.FramePadding = ImVec2(settings.button_padding_x * content_scale,
                                std::max(settings.button_padding_y, to_min_height) * content_scale);
    style.FrameRounding = settings.corner_radius * content_scale;
    style.GrabRounding = settings.corner_radius * content_scale;
    style.FrameBorderSize = settings.inactive_outline_width * content_scale;

    ImVec4* colors = style.Colors;
    colors[ImGuiCol_Border] = to_imvec4(settings.inactive_outline);
    colors[ImGuiCol_Button] = to_imvec4(settings.inactive_fill);
    colors[ImGuiCol_FrameBg] = to_imvec4(settings.inactive_fill);
    colors[ImGuiCol_Header] = to_imvec4(settings.selection_fill);
    colors[ImGuiCol_TextSelectedBg] = to_imvec4(settings.selection_fill);
    colors[ImGuiCol_NavHighlight] = to_imvec4(settings.selection_stroke);
    colors[ImGuiCol_WindowBg] = to_imvec4(settings.panel_fill);
    // Menus, combo lists and hover texts hide what lies below them, as a native program's do.
    colors[ImGuiCol_PopupBg].w = 1.0f;
    return style;
}

}  // namespace vyk
