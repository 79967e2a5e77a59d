/*
 * Checks that a scan may start, marks the app busy, and moves a job holding its own copy of the
 * scanner id to a new thread, which answers through the app's message sender.
 */
#include "main/scan_start.h"

#include "i18n/translate.h"
#include "jobs/job_thread.h"
#include "main/app.h"
#include "scan/scan_job.h"

namespace vyk {

void start_scan(App& app, const UiContext& ui) {
    if (app.scanning || app.saving) return;
    // Also covers an empty scanner list, where index 0 is already out of range.
    if (app.selected_scanner >= app.scanners.size()) {
        app.status = {StatusKind::Error, std::string(translate("Kein Scanner ausgewählt."))};
        return;
    }
    std::string device_id = app.scanners[app.selected_scanner].id;
    app.scanning = true;
    // Must be cleared before the thread starts, or a cancellation left from an earlier scan would
    // still be set for this one.
    app.cancel_flag->store(false);
    app.status = {StatusKind::Info, std::string(translate("Seite wird gescannt …"))};
    ScanJob job{app.message_tx,  std::move(device_id), app.scan_options, ui,
                app.cancel_flag, app.next_demo_page};
    auto report = [sender = app.message_tx, ui](const std::string&) {
        send_scan_message(
            sender, ui,
            ScanFailed{std::string(translate("Der Scanvorgang wurde unerwartet beendet."))});
    };
    spawn_job_thread([job = std::move(job)]() mutable { scan_thread_entry(std::move(job)); },
                     std::move(report));
    // Every scan takes three numbers, whatever its scanner and source.
    app.next_demo_page += 3;
}

}  // namespace vyk
