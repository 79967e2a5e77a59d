/*
 * A search goes through find_scanners, which runs the device-list script, feeds its output line by
 * line to a DeviceListReader and turns what the reader gathered into a device list or an error
 * text. discover_scanners wraps that outcome in a message on a job thread, so a failure reaches
 * the UI the same way as a list.
 */
#include "scan/discovery.h"

#include <algorithm>

#include "i18n/translate.h"
#include "jobs/job_thread.h"
#include "platform/arguments.h"
#include "scan/output_lines.h"
#include "scan/powershell.h"
#include "scan/scripts.h"
#include "scan/wia_error_text.h"

namespace vyk {

namespace {
// scan_job.cpp compares device ids with its own copy of this string, so both must stay equal or
// the demo scanner would be sent down the real scan path.
constexpr std::string_view DEMO_ID = "demo";
constexpr std::string_view DEMO_NAME = "Demo-Scanner (Testmodus)";

std::vector<ScannerDevice> first_devices(const std::vector<std::string>& arguments) {
    if (!has_demo_argument(arguments)) return {};
    return {ScannerDevice{std::string(DEMO_ID), std::string(translate(DEMO_NAME))}};
}
}  // namespace

Result<std::vector<ScannerDevice>> find_scanners(const std::vector<std::string>& arguments) {
    DeviceListReader reader(first_devices(arguments));
    auto started = run_powershell(DEVICE_LIST_SCRIPT);
    if (auto* error = std::get_if<platform::OsError>(&started)) {
        return std::unexpected(
            translate_format("PowerShell konnte nicht gestartet werden: {}", {error->text()}));
    }
    auto& child = std::get<platform::ChildProcess>(started);
    std::optional<platform::OutputPipe> pipe = child.take_output();
    if (!pipe) return std::unexpected(std::string(translate("Keine Ausgabe von PowerShell")));
    read_output_lines(*pipe, [&](std::string line) {
        reader.add_line(line);
        return true;
    });
    // Reading can also stop on an error while the script still writes; holding the pipe during the
    // wait could then leave both sides waiting.
    pipe.reset();
    child.wait();
    return std::move(reader).result();
}

bool has_demo_argument(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--demo") != arguments.end();
}

// "DEVICE|id|name" adds a device. Without a second bar the name becomes "Scanner", while
// "DEVICE|id|" keeps an empty one. Lines of another kind are ignored.
void DeviceListReader::add_line(std::string_view line) {
    LineFields fields = split_line_fields(line);
    if (fields.kind == "DEVICE") {
        ScannerDevice device;
        device.id = std::string(fields.second.value_or(""));
        device.name = fields.rest ? std::string(*fields.rest) : "Scanner";
        devices_.push_back(std::move(device));
    } else if (fields.kind == "ERROR") {
        error_ = wia_error_text(fields.second.value_or(""), fields.rest.value_or(""));
    }
}

Result<std::vector<ScannerDevice>> DeviceListReader::result() && {
    // Devices win over an error: with the demo scanner in the list, an ERROR line is dropped.
    if (error_ && devices_.empty()) return std::unexpected(std::move(*error_));
    return std::move(devices_);
}

void discover_scanners(DiscoveryJob job) {
    job.sender.send(ScannersFound{find_scanners(platform::process_arguments())});
    job.ui.request_repaint();
}

void spawn_scanner_discovery(MessageSender sender, UiContext ui) {
    auto report = [sender, ui](std::string text) {
        sender.send(ScannersFound{std::unexpected(std::move(text))});
        ui.request_repaint();
    };
    // The report lambda holds copies of sender and ui, taken before they are moved into the job
    // here.
    spawn_job_thread(
        [job = DiscoveryJob{std::move(sender), std::move(ui)}]() mutable {
            discover_scanners(std::move(job));
        },
        std::move(report));
}

std::string scanner_display_name(const ScannerDevice& device) {
    if (device.id == DEMO_ID) return std::string(translate(DEMO_NAME));
    return device.name;
}

}  // namespace vyk
