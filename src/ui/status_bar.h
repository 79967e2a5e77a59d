#pragma once
// The bottom panel: the status line on the left and, while the document has pages, the zoom
// buttons, the zoom percentage and the page counter on the right.

#include <string>

#include "main/app.h"
#include "ui/kit/tool_row.h"

namespace vyk {

// Fills the current window (the bottom panel) with one row holding the status bar.
void status_panel(App& app);
// The row: the status text, then the rest of the row from the right; where the window is too
// narrow for both, the right part goes onto a further line.
void status_bar(App& app);
// From the right edge leftwards: "Einpassen", zoom in, zoom out, the percentage, the counter.
void zoom_and_page_counter(App& app, ToolRow& row);

// The zoom factor as the status bar shows it: whole percent, ties to the even number.
std::string zoom_percentage(float factor);
// "Seite 3 von 7", or "3 Seiten ausgewählt" when two or more pages are targets.
std::string page_counter(const App& app);

}  // namespace vyk
