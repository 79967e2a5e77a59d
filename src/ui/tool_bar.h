#pragma once
// The tool bar: the content of the window's top panel, up to four rows stacked one above the
// other: the scanner row, the second row, the scan settings (while the details are shown) and
// the annotation tools (while annotating).

#include <cstddef>
#include <vector>

#include "jobs/scanner_device.h"
#include "main/app.h"
#include "ui/kit/tool_row.h"
#include "ui_port/ui_context.h"

namespace vyk {

void tool_bar_panel(App& app, const UiContext& ui);

// The scanner choice, a new search, the scan button; the save button and the settings menu at
// its right end.
void scanner_row(App& app, const UiContext& ui, ToolRow& row);

// The details and annotate toggles, adding pictures; the page commands at its right end.
void second_tool_row(App& app, const UiContext& ui, ToolRow& row);

// The annotation tool bar, every widget of it disabled unless `enabled`.
void annotation_tool_group(App& app, bool enabled, ToolRow& row);

// The entries of the scanner combo box; choosing one selects that scanner.
void device_combo_list(const std::vector<ScannerDevice>& scanners, std::size_t& selected);

}  // namespace vyk
