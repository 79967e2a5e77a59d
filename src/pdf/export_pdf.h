#pragma once
// One save: page snapshots in, one PDF file out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pdf/job_page.h"
#include "platform/result.h"

namespace vyk {

struct ExportSuccess {
    std::optional<std::string> ocr_warning;  // the file has no text layer, and why
};

// Either the file was written (perhaps with a warning), or the error text.

// Burns in the redactions, recognises text when a language is given, prepares every page,
// encrypts when a password is given and writes the file in one step. Blocking; the snapshots
// are only read.
Result<ExportSuccess> export_pdf(const std::vector<JobPage>& pages, std::uint8_t jpeg_quality,
                                 const std::optional<std::string>& ocr_language,
                                 const std::optional<std::string>& password,
                                 const std::filesystem::path& path);

}  // namespace vyk
