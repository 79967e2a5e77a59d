#pragma once
// The six page commands at the right end of the tool bar's second row: delete, move down, move
// up, rotate right, rotate left and straighten, each acting on the selected and the current
// pages.

#include "main/app.h"
#include "ui/kit/tool_row.h"
#include "ui_port/ui_context.h"

namespace vyk {

// Added right to left: delete at the right end, straighten at the left end of the group.
void page_command_bar(App& app, const UiContext& ui, ToolRow& row);

// One straighten thread per target page, unless a straighten run, a scan or a save is going on.
void straighten_selected_pages(App& app, const UiContext& ui);

}  // namespace vyk
