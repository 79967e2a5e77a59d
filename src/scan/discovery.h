#pragma once
// Scanner discovery: one detached thread per search runs the device-list script and sends the
// scanners it lists (with --demo the demo scanner first) as one ScannersFound message.

#include <string>
#include <string_view>
#include <vector>

#include "jobs/app_message.h"
#include "jobs/scanner_device.h"
#include "platform/result.h"
#include "ui_port/ui_context.h"

namespace vyk {

struct DiscoveryJob {
    MessageSender sender;
    UiContext ui;
};

// Starts one search on a thread of its own. The caller marks the search as running.
void spawn_scanner_discovery(MessageSender sender, UiContext ui);

// The body of the search thread: one ScannersFound message, then a repaint request.
void discover_scanners(DiscoveryJob job);

// The text to show for a scanner; the demo scanner's in the language current now.
std::string scanner_display_name(const ScannerDevice& device);

// What a search finds for this command line: the scanners listed (with "--demo" among the
// arguments the demo scanner first), or the text of why the search failed.
Result<std::vector<ScannerDevice>> find_scanners(const std::vector<std::string>& arguments);

// Whether the command line (the program path included) holds "--demo".
bool has_demo_argument(const std::vector<std::string>& arguments);

// The discovery's reading of the device-list script's lines.
class DeviceListReader {
  public:
    explicit DeviceListReader(std::vector<ScannerDevice> devices) : devices_(std::move(devices)) {}
    void add_line(std::string_view line);
    // The list, or the last error text when no device was listed.
    Result<std::vector<ScannerDevice>> result() &&;

  private:
    std::vector<ScannerDevice> devices_;
    std::optional<std::string> error_;
};

}  // namespace vyk
