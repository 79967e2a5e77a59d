#pragma once
// How the application's style settings are expressed in the GUI library's style.

#include <imgui.h>

#include "ui_port/ui_context.h"

namespace vyk {

ImVec4 to_imvec4(Rgba8 color);

// The GUI library's light or dark defaults with the settings of `style`, sizes in pixels of the
// content scale.
ImGuiStyle imgui_style(const ToolkitStyle& style, bool dark, float content_scale);

}  // namespace vyk
