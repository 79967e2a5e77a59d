#pragma once
// The scanner discovery that create_app starts reads the environment on its own thread when it
// starts the device-list script. A test that changes the environment (ScopedEnv) after making
// an application first waits here, so that it never writes the environment while that thread
// may read it.

#include "main/app.h"
#include "ui_port/ui_context.h"

namespace vyk {

// Applies the application's messages until the discovery's result has come in.
void wait_for_scanner_discovery(App& app, const UiContext& ui);

}  // namespace vyk
