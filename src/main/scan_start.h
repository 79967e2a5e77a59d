#pragma once
// Starting a scan: the record a scan thread takes over, and the command that starts one.

#include <cstdint>
#include <string>

#include "main/app_message.h"
#include "main/cancel_flag.h"
#include "main/settings.h"
#include "toolkit/ui_context.h"

namespace vyk {

struct App;

// What one scan thread owns: copies taken when the scan starts, so later changes of the scan
// settings do not reach a running scan.
struct ScanJob {
    MessageSender sender;
    std::string device_id;  // "demo" for the demo scanner
    ScanOptions options;
    UiContext ui;  // only to ask for repaints
    CancelFlag cancel;
    std::uint64_t first_demo_page = 1;  // the number the demo scanner paints on its first page
};

// Starts a scan of the selected scanner unless a scan or a save runs; without a usable
// selection it shows "Kein Scanner ausgewählt." instead.
void start_scan(App& app, const UiContext& ui);

}  // namespace vyk
