#pragma once
// The body of the scan thread. The demo scanner paints its pages; a real scanner is driven by
// the scan script, whose output lines an output-reader thread passes on while this thread
// decodes, converts and straightens each page and looks at the cancel flag.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "jobs/app_message.h"
#include "jobs/cancel_flag.h"
#include "jobs/channel.h"
#include "platform/process.h"
#include "scan/scan_options.h"
#include "ui_port/ui_context.h"

namespace vyk {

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

// The output reader's lines; an absent line says that no more will come.
using LineSender = Sender<std::optional<std::string>>;
using LineReceiver = Receiver<std::optional<std::string>>;

struct OutputReaderJob {
    LineSender line_sender;
    platform::OutputPipe pipe;
};

void scan_thread_entry(ScanJob job);
void run_scan_job(ScanJob job);

// The scan folder's name for this stamp. The stamp holds the time to the second and the process
// id, so a scan started within the second of the previous one would be given that scan's
// folder, which the previous job still removes when it ends, pages and all. Such a scan takes
// the specified name with the next free number behind it ("_2", "_3", …).
std::string unused_scan_folder_name(const std::string& stamp);

// Sends one message (dropped when nobody receives any more), then asks for a repaint.
void send_scan_message(const MessageSender& sender, const UiContext& ui, AppMessage message);

// The body of the output-reader thread: every line of the pipe, then the end mark.
void forward_output_lines(OutputReaderJob job);

// What one real scan has seen and sent so far, and what it does with each output line. Its
// pages are read from, and removed in, the scan's own folder only.
class ScanRun {
  public:
    ScanRun(const ScanJob& job, std::filesystem::path folder)
        : job_(job), folder_(std::move(folder)) {}

    void handle_line(std::string_view line);
    // The run's last message: nothing after an error; "ended unexpectedly" when the script
    // neither finished nor was cancelled; else the summary.
    void finish(bool cancelled);

  private:
    void handle_page(std::string_view path, std::optional<std::string_view> dpi_field);
    void send(AppMessage message) const {
        send_scan_message(job_.sender, job_.ui, std::move(message));
    }

    const ScanJob& job_;
    std::filesystem::path folder_;
    ScanSummary summary_;
    bool done_ = false;
    bool error_seen_ = false;
};

}  // namespace vyk
