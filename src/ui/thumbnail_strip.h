#pragma once
// The thumbnail strip of the left panel: one cell per page with its thumbnail, annotations and
// number; selection by click, Ctrl-click and Shift-click; reordering by dragging the selected
// pages as one block.

#include <cstddef>
#include <optional>
#include <vector>

#include "main/app.h"
#include "toolkit/scroll_area.h"
#include "ui_port/ui_context.h"

namespace vyk {

// One cell, in points.
inline constexpr float CELL_WIDTH_PT = 156;
inline constexpr float CELL_HEIGHT_PT = 178;

// What one frame of the strip collects; made empty at the start of every frame.
struct StripFrame {
    // Per page: selected or current, as the frame began. Drawing and the drag start both read
    // these, so a click of this frame shows in the next one.
    std::vector<bool> marks;
    std::vector<ScreenRect> cells;  // every cell in page order, scrolled out of view or not
    std::optional<std::size_t> clicked;
    std::optional<std::size_t> drag_started;
};

// The panel body: the empty state, or the strip in its scroll area followed by the click, the
// drag start, the drop line and the drop.
void thumbnail_panel(App& app, const UiContext& ui);

// The content of the scroll area: lays out and paints the cells, and reports them, the clicked
// page and the page a drag started on. Changes nothing of the document.
void thumbnail_strip(const std::vector<Page>& pages, std::size_t current_page, StripFrame& frame);

// ---- the steps, on the document alone ------------------------------------------------------

// A click on page `clicked`: Ctrl toggles it (Ctrl+Shift counts as Ctrl), Shift selects the
// range from the anchor, a plain click selects it alone. Clears the annotation selection.
void click_page(App& app, std::size_t clicked, bool ctrl, bool shift);

// The drop position for a pointer at height `y`: the first cell whose vertical centre lies
// below it, or the number of cells.
std::size_t drop_position(const std::vector<ScreenRect>& cells, float y);

// Moves the selected pages and the current one, as one block in their order, to drop position
// `position`; the page that was current stays current. Marks the document modified only when
// the order changed.
void drop_selected_pages(App& app, std::size_t position);

}  // namespace vyk
