#pragma once
// Starting a scan: the command that hands a scan thread its job.

#include "scan/scan_job.h"
#include "ui_port/ui_context.h"

namespace vyk {

struct App;

// Starts a scan of the selected scanner unless a scan or a save runs; without a usable
// selection it shows "Kein Scanner ausgewählt." instead.
void start_scan(App& app, const UiContext& ui);

}  // namespace vyk
