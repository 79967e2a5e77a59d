/*
 * Defines the payloads a worker sends and the variant that carries them. The receiving side picks
 * its handler by payload type, so a new kind of message needs both a variant entry and a handler.
 */
#pragma once
// What worker threads report to the user-interface thread, one message per result.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "jobs/channel.h"
#include "jobs/scanner_device.h"
#include "jobs/straighten_result.h"
#include "platform/result.h"
#include "raster/page_image.h"

namespace vyk {

struct ScannedPage {
    PageImage image;
    float dpi = 0;
};

struct ScanSummary {
    std::size_t pages = 0;
    std::size_t unreadable = 0;
    bool cancelled = false;
};

struct SavedPdf {
    std::filesystem::path path;
    // Set when the PDF was saved but without text recognition; the save still counts as a success.
    std::optional<std::string> ocr_warning;
};

struct ScannersFound {
    Result<std::vector<ScannerDevice>> result;
};
struct PageScanned {
    ScannedPage page;
};
struct ScanFinished {
    ScanSummary summary;
};
struct ScanFailed {
    std::string text;
};
struct PdfSaved {
    Result<SavedPdf> result;
};
struct PageStraightened {
    // Empty when the page needed no correction or the job failed.
    std::optional<StraightenResult> result;
    // Identifies the target page, which may have been deleted or given another image since the job
    // began.
    SharedImage source_image;
};

using AppMessage =
    std::variant<ScannersFound, PageScanned, ScanFinished, ScanFailed, PdfSaved, PageStraightened>;
using MessageSender = Sender<AppMessage>;
using MessageReceiver = Receiver<AppMessage>;

}  // namespace vyk
