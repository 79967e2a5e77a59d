/*
 * Gathers the state that the widgets, the job messages and the close guard share from frame to
 * frame. `create_app` fills it once from the settings and the command line; after that job threads
 * report through the channel, and `apply_job_messages` turns their messages into changes of these
 * fields. Several fields are indices or flags that are meaningful only together with others.
 */
#pragma once
// The one application record. Only the user-interface thread touches it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "annot/annotation.h"
#include "annot/page.h"
#include "annot/pending_text.h"
#include "jobs/app_message.h"
#include "jobs/cancel_flag.h"
#include "jobs/scanner_device.h"
#include "main/settings.h"
#include "main/startup.h"
#include "main/status_line.h"
#include "main/zoom.h"

namespace vyk {

struct App {
    std::optional<AnnotationRef> selected_annotation;
    StatusLine status;
    std::optional<std::size_t> dragged_page;
    MessageSender message_tx;
    MessageReceiver message_rx;
    std::vector<Page> pages;
    std::string password;
    std::vector<ScannerDevice> scanners;
    std::optional<Annotation> draft;
    std::optional<PendingText> pending_text;
    std::optional<std::filesystem::path> last_saved_path;
    std::optional<ScreenshotRequest> screenshot;
    Zoom zoom;
    ScanOptions scan_options;
    // Stays empty in screenshot mode, where no settings are loaded.
    std::optional<Settings> saved_settings;
    CancelFlag cancel_flag;
    std::size_t current_page = 0;
    std::size_t selection_anchor = 0;
    // Straighten jobs that have not reported back; the summary is shown when this reaches zero.
    std::uint64_t straighten_pending = 0;
    std::uint64_t straightened_count = 0;
    // Index into `scanners`. It can lie past the end, since a failed discovery empties the list
    // and leaves the index, so check it before use.
    std::size_t selected_scanner = 0;
    std::array<float, 2> page_size_pt = {595.0f, 842.0f};
    PdfQuality quality = PdfQuality::Standard;
    std::size_t color_index = 0;
    std::size_t thickness_index = 1;
    // min x, min y, max x, max y; starts as the empty rectangle
    std::array<float, 4> page_rect = {
        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    std::uint64_t next_demo_page = 1;
    float fit_zoom = 1.0f;
    std::uint32_t frame_count = 0;
    bool ocr = false;
    // True from the start because `create_app` starts a discovery at once.
    bool searching_scanners = true;
    bool scanning = false;
    bool saving = false;
    bool modified = false;
    bool details = false;
    bool annotate = false;
    bool confirm_close = false;
    // Lets a close pass despite unsaved pages, but not past a running save.
    bool close_confirmed = false;
    bool close_when_saved = false;  // the window was closed while the save ran
    bool screenshot_requested = false;
    Language language = Language::English;
    Theme theme = Theme::System;
    AnnotationTool tool = AnnotationTool::View;
};

}  // namespace vyk
