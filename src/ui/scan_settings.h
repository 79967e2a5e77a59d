#pragma once
// The scan settings of the tool bar's third row: source, colour, resolution and paper of the
// next scans, the PDF quality, automatic straightening, text recognition and the PDF password.
// Every control edits its field of the App directly.

#include <array>
#include <string>
#include <string_view>

#include "main/app.h"
#include "ui/kit/tool_row.h"

namespace vyk {

// The fields the panel shows and edits.
struct ScanSettingsFields {
    bool& ocr;
    std::string& password;
    ScanSource& source;
    ColorMode& mode;
    std::uint32_t& dpi;
    PaperSize& paper;
    bool& autofix;
    PdfQuality& quality;
};

// The whole panel, disabled while a scan runs.
void scan_settings_panel(App& app, ToolRow& row);
void scan_settings_grid(ToolRow& row, bool enabled, const ScanSettingsFields& fields);

// The entries of the five combo boxes; a click on one stores its value.
void source_combo_list(ScanSource& source);
void mode_combo_list(ColorMode& mode);
void dpi_combo_list(std::uint32_t& dpi);
void paper_combo_list(PaperSize& paper);
void quality_combo_list(PdfQuality& quality, const std::array<std::string, 3>& names);

}  // namespace vyk
