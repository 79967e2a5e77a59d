/*
 * Shows the pages as a scrolling column of cells and turns clicks and drags into selection changes
 * and a new page order. In each frame thumbnail_panel records the marks, thumbnail_strip paints
 * the cells and notes their rectangles and the pointer events in a StripFrame, and only after the
 * scroll area has ended are these events acted on. The page list thus stays unchanged while it is
 * being walked. A drag spans several frames through app.dragged_page, while the StripFrame is
 * built anew.
 */
#include "ui/thumbnail_strip.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "annot/ui/paint_annotations.h"
#include "i18n/translate.h"
#include "main/page_list.h"
#include "main/theme_palette.h"
#include "toolkit/input.h"
#include "toolkit/pointer.h"
#include "toolkit/scale.h"
#include "ui/kit/widgets.h"

namespace vyk {

namespace {

constexpr float EMPTY_SPACE_PT = 6;
constexpr float CORNER_PT = 8;
constexpr float CURRENT_FRAME_PT = 1.5f;
constexpr float MARKED_FRAME_PT = 0.8f;
// The box the thumbnail is fitted into, and the height of its centre below the cell's top.
constexpr float IMAGE_BOX_WIDTH_PT = 128;
// With the centre at 76 the box reaches from 8 to 144 points below the cell's top (76 - 68 and 76
// + 68).
constexpr float IMAGE_BOX_HEIGHT_PT = 136;
constexpr float IMAGE_CENTRE_PT = 76;
constexpr float SHADOW_DROP_PT = 1.5f;
constexpr float SHADOW_GROWTH_PT = 1;
constexpr float SHADOW_CORNER_PT = 2;
constexpr ImU32 SHADOW_FILL = IM_COL32(0, 0, 0, 45);
constexpr float LABEL_SIZE_PT = 13;
constexpr float LABEL_CENTRE_ABOVE_BOTTOM_PT = 12;
constexpr float DROP_LINE_PT = 3;

// One mark per page, at the page's index. The current page counts as marked even when its selected
// flag is off.
std::vector<bool> page_marks(const App& app) {
    std::vector<bool> marks(app.pages.size());
    for (std::size_t i = 0; i < app.pages.size(); ++i)
        marks[i] = app.pages[i].selected || i == app.current_page;
    return marks;
}

ImVec2 cell_centre_at(const ScreenRect& cell, float below_top) {
    return ImVec2((cell.min.x + cell.max.x) / 2, cell.min.y + below_top);
}

// The thumbnail fitted into its box, aspect kept, centred in the cell's upper part.
ScreenRect image_rect(const ScreenRect& cell, const Texture& thumbnail) {
    // At least 1, so that a texture without extent doesn't cause a division by zero below.
    const float width = float(std::max(thumbnail.width(), 1u));
    const float height = float(std::max(thumbnail.height(), 1u));
    // The smaller ratio makes both sides fit. A thumbnail of 200 x 400 has the ratios 0.64 and
    // 0.34 and becomes 68 x 136 points. Small thumbnails are enlarged by the same rule.
    const float scale = std::min(IMAGE_BOX_WIDTH_PT / width, IMAGE_BOX_HEIGHT_PT / height);
    const ImVec2 half(pt(width * scale) / 2, pt(height * scale) / 2);
    const ImVec2 centre = cell_centre_at(cell, pt(IMAGE_CENTRE_PT));
    return {ImVec2(centre.x - half.x, centre.y - half.y),
            ImVec2(centre.x + half.x, centre.y + half.y)};
}

void paint_background(ImDrawList& painter, const ScreenRect& cell, bool marked, bool current,
                      bool hovered) {
    const ThemeColors& colors = theme_colors();
    const float corner = pt(CORNER_PT);
    if (marked) {
        painter.AddRectFilled(cell.min, cell.max, im_color(colors.selection_fill), corner);
        // The frame lies inside the cell's edge.
        const float width = pt(current ? CURRENT_FRAME_PT : MARKED_FRAME_PT);
        // A stroke is centred on its path, so the path moves inwards by half the width: 0.75
        // points for the current page's frame of 1.5. The corner radius shrinks by as much, to
        // stay parallel to the fill's corner.
        const float inset = width / 2;
        painter.AddRect(ImVec2(cell.min.x + inset, cell.min.y + inset),
                        ImVec2(cell.max.x - inset, cell.max.y - inset), im_color(colors.accent),
                        corner - inset, 0, width);
    } else if (hovered) {
        painter.AddRectFilled(cell.min, cell.max, im_color(colors.thumbnail_hover), corner);
    }
}

void paint_thumbnail(ImDrawList& painter, const ScreenRect& cell, const Page& page) {
    // The cell then shows just its background and number.
    if (!page.thumbnail) return;
    const ScreenRect image = image_rect(cell, *page.thumbnail);
    const float grow = pt(SHADOW_GROWTH_PT);
    const float drop = pt(SHADOW_DROP_PT);
    // Drawn before the image, which covers all but the rim. The shadow starts 0.5 points below the
    // image's top edge (1.5 - 1) and ends 2.5 points below its bottom edge (1.5 + 1).
    painter.AddRectFilled(ImVec2(image.min.x - grow, image.min.y + drop - grow),
                          ImVec2(image.max.x + grow, image.max.y + drop + grow), SHADOW_FILL,
                          pt(SHADOW_CORNER_PT));
    painter.AddImage(page.thumbnail->id(), image.min, image.max);
    paint_annotations(painter, image.min, image.max, page.annotations);
}

void paint_label(ImDrawList& painter, const ScreenRect& cell, std::size_t index, bool marked) {
    const std::string number = std::to_string(index + 1);
    ImFont* font = ImGui::GetFont();
    const float size = pt(LABEL_SIZE_PT);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, number.c_str());
    const ImVec2 centre((cell.min.x + cell.max.x) / 2,
                        cell.max.y - pt(LABEL_CENTRE_ABOVE_BOTTOM_PT));
    const ThemeColors& colors = theme_colors();
    painter.AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2),
                    im_color(marked ? colors.accent : colors.muted_text), number.c_str());
}

// Adds a page to the selection or takes it out, but never takes out the only target: then just the
// anchor moves.
void toggle_page(App& app, std::size_t clicked) {
    const std::vector<std::size_t> targets = selected_page_indices(app);
    const bool targeted = std::ranges::find(targets, clicked) != targets.end();
    if (targeted && targets.size() >= 2) {
        app.pages[clicked].selected = false;
        // page_marks marks the current page regardless of its flag, so a page taken out must also
        // stop being current. The first other target takes over: with targets 2, 4 and 7, taking
        // out the current page 2 makes 4 current.
        if (clicked == app.current_page)
            app.current_page = *std::ranges::find_if(targets, [&](auto i) { return i != clicked; });
    } else if (!targeted) {
        app.pages[clicked].selected = true;
        app.current_page = clicked;
    }
    app.selection_anchor = clicked;
}

void select_range(App& app, std::size_t clicked) {
    // The anchor is left where it is, so the next range starts from the same page: with anchor 5 a
    // click on 2 selects 2 to 5, and a following one on 7 selects 5 to 7. Pages outside the range
    // lose their selection.
    const auto [low, high] = std::minmax(app.selection_anchor, clicked);
    for (std::size_t i = 0; i < app.pages.size(); ++i)
        app.pages[i].selected = i >= low && i <= high;
    app.current_page = clicked;
}

// On an unmarked page the drag takes that page alone; on a marked one the selection as it is.
void start_page_drag(App& app, const StripFrame& frame, std::size_t page) {
    // The marks are those the strip was painted with in this frame.
    if (!frame.marks[page]) {
        make_only_selection(app, page);
        app.selected_annotation.reset();
    }
    app.dragged_page = page;
}

// The line above the cell the block would land before, or below the last cell; kept within the
// visible part of the strip, so it stays in sight while the pointer is above or below it.
void paint_drop_line(const std::vector<ScreenRect>& cells, std::size_t position,
                     const ScreenRect& visible) {
    // The position may equal the number of cells, meaning after the last one; k then names the
    // last cell, whose bottom edge is used. There must be at least one cell, which thumbnail_panel
    // ensures by returning early when there are no pages.
    const std::size_t k = std::min(position, cells.size() - 1);
    const float edge = position < cells.size() ? cells[k].min.y : cells.back().max.y;
    const float y = std::clamp(edge, visible.min.y, visible.max.y);
    ImGui::GetWindowDrawList()->AddLine(ImVec2(cells[k].min.x, y), ImVec2(cells[k].max.x, y),
                                        im_color(theme_colors().accent), pt(DROP_LINE_PT));
}

// While a drag goes on: the drop line, and the drop when a pointer button comes up. A pointer
// that left the window abandons the drag.
void follow_drag(App& app, const StripFrame& frame, const ScreenRect& visible) {
    const std::optional<ImVec2> pointer = pointer_in_window();
    if (!pointer) {
        app.dragged_page.reset();
        return;
    }
    const std::size_t position = drop_position(frame.cells, pointer->y);
    paint_drop_line(frame.cells, position, visible);
    if (!any_pointer_button_released()) return;
    // Comes after the line is painted, because it reorders app.pages and the cells of this frame
    // no longer match them afterwards.
    drop_selected_pages(app, position);
    app.dragged_page.reset();
}

}  // namespace

void thumbnail_panel(App& app, const UiContext& ui) {
    if (app.pages.empty()) {
        ImGui::Dummy(ImVec2(0, pt(EMPTY_SPACE_PT)));
        ImGui::PushStyleColor(ImGuiCol_Text, im_color(theme_colors().muted_text));
        // Wrapped at the panel's inner margin: the French hint is wider than the panel.
        const std::string_view hint = translate("Seiten erscheinen hier");
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(hint.data(), hint.data() + hint.size());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        return;
    }
    StripFrame frame;
    // Must be filled before thumbnail_strip runs, which reads one mark per page.
    frame.marks = page_marks(app);
    const ScreenRect visible = begin_vertical_scroll_area("##thumbnails", pt(CELL_WIDTH_PT), ui);
    thumbnail_strip(app.pages, app.current_page, frame);
    end_vertical_scroll_area();

    if (frame.clicked) {
        const ImGuiIO& io = ImGui::GetIO();
        click_page(app, *frame.clicked, io.KeyCtrl, io.KeyShift);
    }
    if (frame.drag_started) start_page_drag(app, frame, *frame.drag_started);
    // Also runs in the frame in which the drag starts, so the drop line appears at once.
    if (app.dragged_page) follow_drag(app, frame, visible);
}

void thumbnail_strip(const std::vector<Page>& pages, std::size_t current_page, StripFrame& frame) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 size(pt(CELL_WIDTH_PT), pt(CELL_HEIGHT_PT));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The cells share the label "##cell"; the page index keeps their IDs apart.
        ImGui::PushID(int(i));
        const PointerSense sensed = sense_click_and_drag("##cell", size);
        ImGui::PopID();
        const ScreenRect cell{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        // Recorded for cells out of view too, so that an index into cells is a page index;
        // drop_position and paint_drop_line rely on it.
        frame.cells.push_back(cell);
        // Cells out of view would be clipped whole; they are laid out but not painted.
        if (ImGui::IsRectVisible(cell.min, cell.max)) {
            paint_background(painter, cell, frame.marks[i], i == current_page, sensed.hovered);
            paint_thumbnail(painter, cell, pages[i]);
            paint_label(painter, cell, i, frame.marks[i]);
        }
        if (sensed.clicked) frame.clicked = i;
        if (sensed.drag_started) frame.drag_started = i;
    }
}

// Ctrl wins when Shift is held as well. Whichever way the click goes, an annotation selected
// before is dropped.
void click_page(App& app, std::size_t clicked, bool ctrl, bool shift) {
    if (clicked >= app.pages.size()) return;
    if (ctrl) {
        toggle_page(app, clicked);
    } else if (shift) {
        select_range(app, clicked);
    } else {
        make_only_selection(app, clicked);
    }
    app.selected_annotation.reset();
}

// The first cell whose centre lies below y, or the number of cells when there is none. With
// centres at 50, 150 and 250, y = 160 gives 2 and y = 300 gives 3.
std::size_t drop_position(const std::vector<ScreenRect>& cells, float y) {
    const auto below = std::ranges::find_if(
        cells, [y](const ScreenRect& cell) { return (cell.min.y + cell.max.y) / 2 > y; });
    return std::size_t(below - cells.begin());
}

void drop_selected_pages(App& app, std::size_t position) {
    // The indices have to be in ascending order, since binary_search below depends on it.
    const std::vector<std::size_t> block = selected_page_indices(app);
    if (block.empty()) return;
    const auto current = std::ranges::find(block, app.current_page);
    const std::size_t current_in_block =
        current == block.end() ? 0 : std::size_t(current - block.begin());
    // The position refers to the order before the move, so the block's own pages in front of it
    // are subtracted. With pages 0 to 4, block 1 and 3, and position 4, two are subtracted and
    // insert_at is 2: the rest 0, 2, 4 becomes 0, 2, 1, 3, 4.
    const std::size_t before =
        std::size_t(std::ranges::count_if(block, [&](std::size_t i) { return i < position; }));
    const std::size_t insert_at = position - before;

    std::vector<Page> moved, rest;
    for (std::size_t i = 0; i < app.pages.size(); ++i) {
        Page& page = app.pages[i];
        if (std::ranges::binary_search(block, i)) {
            // Set explicitly, so that a target without the flag is also selected after the move.
            page.selected = true;
            moved.push_back(std::move(page));
        } else {
            rest.push_back(std::move(page));
        }
    }
    rest.insert(rest.begin() + std::ptrdiff_t(std::min(insert_at, rest.size())),
                std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    app.pages = std::move(rest);

    // The current page keeps its place within the block: in the example above page 3 is second in
    // the block and becomes current at 2 + 1 = 3. If it wasn't in the block, the block's first
    // page becomes current.
    const std::size_t now_current = std::min(app.pages.size() - 1, insert_at + current_in_block);
    app.current_page = now_current;
    app.selection_anchor = now_current;
    // Only a real change of order marks the document as modified. Block 1 and 2 dropped at
    // position 3 has insert_at 1 and lands where it was, so the flag is left alone.
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i] != insert_at + i) {
            app.modified = true;
            break;
        }
    }
}

}  // namespace vyk
