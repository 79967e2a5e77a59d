/*
 * Measures how many seconds two kinds of scan take to their first page when no window is involved,
 * and gives nothing when no page came. The demo scan runs run_scan_job on its own thread and waits
 * on a channel for the first message. The other builds a shell command for scanimage and waits for
 * the first line in its pipe. Both stop the clock at that point and only then let the run finish,
 * so the rest of the run is not in the figure.
 */
#include "scan_alone.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "../pdf/pdf_tools.h"
#include "jobs/cancel_flag.h"
#include "jobs/channel.h"
#include "main/scan_start.h"
#include "scan/scan_job.h"

namespace vyk {

namespace {
using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<double> demo_scan_alone_seconds() {
    auto [sender, receiver] = make_channel<AppMessage>();
    ScanJob job{sender,
                "demo",
                ScanOptions{100, PaperSize::A4, ColorMode::Color, ScanSource::Flatbed, false},
                UiContext(),
                make_cancel_flag(),
                1};
    const auto start = Clock::now();
    std::thread([job = std::move(job)]() mutable { run_scan_job(std::move(job)); }).detach();
    const auto first = receiver.receive_for(std::chrono::seconds(60));
    if (!first || !std::holds_alternative<PageScanned>(*first)) return std::nullopt;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    receiver.receive_for(std::chrono::seconds(60));  // the summary: the job has ended
    return seconds;
}

std::optional<double> scanimage_alone_seconds(const std::filesystem::path& sane_folder,
                                              const std::filesystem::path& out_folder,
                                              const std::vector<std::string>& options) {
    std::filesystem::create_directories(out_folder);
    std::string line = "SANE_CONFIG_DIR=" + shell_quote(sane_folder.string()) +
                       " scanimage --device-name=test:0 --format=png --batch-print --batch=" +
                       shell_quote((out_folder / "page_%03d.png").string());
    // Quoting each option on its own keeps one with spaces, such as --source=Automatic Document
    // Feeder, a single argument.
    for (const std::string& option : options)
        line += " " + shell_quote(option);
    line += " 2>/dev/null";
    const auto start = Clock::now();
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return std::nullopt;
    char buffer[4096];
    const bool printed = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Reading on to the end lets scanimage write its remaining lines, and pclose then waits for
    // it, so the folder is removed after the last page file.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
    }
    pclose(pipe);
    std::filesystem::remove_all(out_folder);
    if (!printed) return std::nullopt;
    return seconds;
}

}  // namespace vyk
