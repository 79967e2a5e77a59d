#pragma once
#include "main/app.h"
#include "toolkit/ui_context.h"

// The first per-frame callback: every waiting job message, then the close guard.
void apply_job_messages(App& app, const UiContext& ui);
