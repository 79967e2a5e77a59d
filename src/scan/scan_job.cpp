/*
 * Runs one scan on its own thread and turns it into messages for the UI: a PageScanned for each
 * page that could be read, then a ScanFinished or ScanFailed. The demo device paints its pages
 * directly. For a real device a script runs in a child process and writes image files into a job
 * folder, a second thread cuts its output into lines, and the scan thread takes these from a
 * channel and hands them to ScanRun. ScanRun keeps the page counts and the done and error marks,
 * so its finish must come after the last line.
 */
#include "scan/scan_job.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "i18n/path_text.h"
#include "i18n/translate.h"
#include "i18n/utf8.h"
#include "jobs/job_thread.h"
#include "platform/job_file.h"
#include "platform/temp_folder.h"
#include "raster/codecs.h"
#include "raster/convert.h"
#include "scan/demo_page.h"
#include "scan/output_lines.h"
#include "scan/powershell.h"
#include "scan/scan_script.h"
#include "scan/scripts.h"
#include "scan/wia_error_text.h"
#include "straighten/straighten.h"

namespace vyk {

namespace {
using namespace std::chrono_literals;

constexpr std::string_view DEMO_ID = "demo";
constexpr auto DEMO_WARM_UP = 900ms;
constexpr auto DEMO_PAGE_PAUSE = 400ms;
// How long the scan thread waits for a line before it looks at the cancel flag.
constexpr auto LINE_WAIT = 150ms;

// Needs no child process or folder. The cancel flag is looked at before each page, so the count
// sent equals the pages already delivered: cancelled in the pause after the second feeder page,
// the loop stops at i = 2 and reports 2 pages.
void run_demo_scan(const ScanJob& job) {
    std::this_thread::sleep_for(DEMO_WARM_UP);
    std::size_t count = job.options.source == ScanSource::Feeder ? 3 : 1;
    // Every mode other than Color is painted grey, the same split convert_for_mode makes for real
    // pages.
    bool gray = job.options.mode != ColorMode::Color;
    for (std::size_t i = 0; i < count; ++i) {
        if (job.cancel->load()) {
            send_scan_message(job.sender, job.ui, ScanFinished{{i, 0, true}});
            return;
        }
        send_scan_message(
            job.sender, job.ui,
            PageScanned{make_demo_page(job.first_demo_page + i, job.options.dpi, gray)});
        std::this_thread::sleep_for(DEMO_PAGE_PAUSE);
    }
    send_scan_message(job.sender, job.ui, ScanFinished{{count, 0, false}});
}

// The page's resolution as the script wrote it, or the one asked for when it does not read.
float page_dpi(std::optional<std::string_view> field, std::uint32_t asked) {
    if (!field) return float(asked);
    std::string text = trim_white_space(*field);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed field has to be a number: "300" gives 300, while "300x" stops before the
    // end of the text and falls back to the resolution asked for.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return float(asked);
    }
    return value;
}

// The page in the pixel format of the colour mode: 8-bit RGB for colour, else 8-bit grey. A
// page already in that format is taken as it is.
PageImage convert_for_mode(PageImage decoded, ColorMode mode) {
    PixelFormat wanted = mode == ColorMode::Color ? PixelFormat::Rgb8 : PixelFormat::Gray8;
    if (decoded.format == wanted) return decoded;
    return wanted == PixelFormat::Rgb8 ? to_rgb8(decoded) : to_gray8(decoded);
}

// Reads lines until the output ends or the user cancels; true when cancelled.
bool receive_lines(const ScanJob& job, const LineReceiver& lines, ScanRun& run,
                   platform::ChildProcess& child) {
    for (;;) {
        // Two layers of optional: the outer one is empty when no line came within LINE_WAIT, the
        // inner one when the output has ended.
        std::optional<std::optional<std::string>> received = lines.receive_for(LINE_WAIT);
        if (received) {
            if (!*received) return false;
            run.handle_line(**received);
            continue;
        }
        if (job.cancel->load()) {
            // Lines still waiting in the channel are not handled after a cancel; the caller
            // removes their files with the folder.
            child.terminate();
            return true;
        }
    }
}

void run_real_scan(const ScanJob& job) {
    std::string stamp = scan_stamp();
    // The folder has to exist before the script is filled in, because its path is written into the
    // script text.
    auto made = platform::make_job_folder(unused_scan_folder_name(stamp));
    if (auto* error = std::get_if<platform::OsError>(&made)) {
        send_scan_message(job.sender, job.ui,
                          ScanFailed{translate_format(
                              "Der Ordner für Scan-Ergebnisse konnte nicht angelegt werden: {}",
                              {error->text()})});
        return;
    }
    const auto& folder = std::get<std::filesystem::path>(made);
    std::string script =
        fill_scan_script(SCAN_SCRIPT, job.device_id, path_text(folder), stamp, job.options);

    auto started = run_powershell(script);
    if (auto* error = std::get_if<platform::OsError>(&started)) {
        send_scan_message(job.sender, job.ui,
                          ScanFailed{translate_format(
                              "PowerShell konnte nicht gestartet werden: {}", {error->text()})});
        return;
    }
    auto& child = std::get<platform::ChildProcess>(started);
    std::optional<platform::OutputPipe> pipe = child.take_output();
    if (!pipe) {
        send_scan_message(job.sender, job.ui,
                          ScanFailed{std::string(translate("Keine Ausgabe vom Scanner-Treiber."))});
        return;
    }

    auto [line_sender, line_receiver] = make_channel<std::optional<std::string>>();
    // A reader that fails ends the output as a closed pipe would.
    auto report = [lines = line_sender](const std::string&) { lines.send(std::nullopt); };
    // Reading blocks until output comes, so it gets a thread of its own and the scan thread stays
    // free to see a cancel. The report above took its copy of the sender before the original is
    // moved into the job here.
    spawn_job_thread(
        [reader = OutputReaderJob{std::move(line_sender), std::move(*pipe)}]() mutable {
            forward_output_lines(std::move(reader));
        },
        std::move(report));

    ScanRun run(job, folder);
    bool cancelled = receive_lines(job, line_receiver, run, child);
    // The child must have ended before the folder is removed, or it could still be writing files
    // there.
    child.wait();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    run.finish(cancelled);
}
}  // namespace

// The message is queued before the repaint is requested, so the frame that follows can already
// find it.
void send_scan_message(const MessageSender& sender, const UiContext& ui, AppMessage message) {
    sender.send(std::move(message));
    ui.request_repaint();
}

// The closing nullopt is what ends receive_lines in a normal run; without it the scan thread would
// wait on until the user cancels.
void forward_output_lines(OutputReaderJob job) {
    read_output_lines(job.pipe, [&](std::string line) {
        job.line_sender.send(std::move(line));
        return true;
    });
    job.line_sender.send(std::nullopt);
}

void ScanRun::handle_line(std::string_view line) {
    LineFields fields = split_line_fields(line);
    if (fields.kind == "ERROR") {
        send(ScanFailed{wia_error_text(fields.second.value_or(""), fields.rest.value_or(""))});
        // Keeps finish silent, since the failure has already been sent.
        error_seen_ = true;
    } else if (fields.kind == "PAGE") {
        handle_page(fields.second.value_or(""), fields.rest);
    } else if (fields.kind == "DONE") {
        done_ = true;
    }
}

// Decodes, converts and, with autofix, straightens one page, then sends it. A file in the folder
// is deleted whether or not it could be decoded, so pages do not pile up on disk during a long
// scan.
void ScanRun::handle_page(std::string_view path_field, std::optional<std::string_view> dpi_field) {
    // A path outside the scan's folder is no page of this scan, whatever the script printed:
    // it counts as unreadable and the file it names stays as it is.
    std::optional<std::filesystem::path> path =
        platform::file_in_job_folder(folder_, text_path(path_field));
    if (!path) {
        ++summary_.unreadable;
        return;
    }
    float dpi = page_dpi(dpi_field, job_.options.dpi);
    auto decoded = decode_image_file(*path);
    if (decoded) {
        PageImage page = convert_for_mode(std::move(*decoded), job_.options.mode);
        if (job_.options.autofix) {
            // Without a result the converted page is sent unchanged.
            if (std::optional<StraightenResult> straightened = straighten_page(page)) {
                page = std::move(straightened->image);
            }
        }
        send(PageScanned{ScannedPage{std::move(page), dpi}});
        ++summary_.pages;
    } else {
        ++summary_.unreadable;
    }
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
}

// Sends the closing message. An error already reported wins; otherwise output that ended with
// neither a DONE line nor a cancel counts as a failure, even if pages arrived.
void ScanRun::finish(bool cancelled) {
    if (error_seen_) return;
    if (!done_ && !cancelled) {
        send(ScanFailed{std::string(translate("Der Scanvorgang wurde unerwartet beendet."))});
        return;
    }
    summary_.cancelled = cancelled;
    send(ScanFinished{summary_});
}

void scan_thread_entry(ScanJob job) {
    run_scan_job(std::move(job));
}

void run_scan_job(ScanJob job) {
    if (job.device_id == DEMO_ID) {
        run_demo_scan(job);
    } else {
        run_real_scan(job);
    }
}

std::string unused_scan_folder_name(const std::string& stamp) {
    const std::string specified = scan_folder_name(stamp);
    std::string name = specified;
    auto root = platform::app_temp_folder();
    if (const auto* base = std::get_if<std::filesystem::path>(&root)) {
        std::error_code ignored;
        // The first free name is taken: with the plain name and its "_2" form present, the result
        // ends in "_3". A failing check counts as not existing, which ends the loop.
        for (int n = 2; std::filesystem::exists(*base / name, ignored); ++n) {
            name = specified + "_" + std::to_string(n);
        }
    }
    return name;
}

}  // namespace vyk
