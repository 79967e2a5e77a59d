#pragma once
#include "main/app.h"
#include "ui_port/ui_context.h"

namespace vyk {

// The second per-frame callback: one pass over the whole window.
void build_frame_ui(App& app, const UiContext& ui);

}  // namespace vyk
