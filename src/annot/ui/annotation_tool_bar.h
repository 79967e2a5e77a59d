#pragma once
// The annotation tool bar shown in annotate mode: the eight tools, the six colours, the three
// thicknesses, and undo and remove-all on the current page.

#include "main/app.h"
#include "ui/kit/tool_row.h"

namespace vyk {

// `enabled` is false without pages or while a scan runs: the whole row is then shown disabled.
void annotation_tool_bar(ToolRow& row, App& app, bool enabled);

}  // namespace vyk
