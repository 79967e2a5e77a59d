#include "ui/frame.h"

#include <imgui.h>

void build_frame_ui(App& app, const UiContext& ui) {
    (void)app;
    (void)ui;
}
