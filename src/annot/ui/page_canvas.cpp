#include "annot/ui/page_canvas.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <span>
#include <string>

#include "annot/annotation_geometry.h"
#include "annot/ui/paint_annotations.h"
#include "i18n/translate.h"
#include "main/app.h"
#include "main/theme_palette.h"
#include "toolkit/pointer.h"
#include "toolkit/scale.h"
#include "ui/kit/widgets.h"

namespace vyk {

namespace {

// A new pen or highlighter point is kept only farther than this from the last one, in points.
constexpr float PEN_SPACING_PT = 2.0f;
// A shape spanning no more than this on screen both ways was a slip, not a drawing, in points.
constexpr float MIN_SHAPE_PT = 3.0f;
// The selection frame: this far outside the annotation's box, this thick, these corners.
constexpr float SELECTION_GAP_PT = 3.0f;
constexpr float SELECTION_STROKE_PT = 1.5f;
constexpr float SELECTION_ROUNDING_PT = 2.0f;
constexpr float TEXT_FIELD_WIDTH_PT = 220.0f;

struct PageRect {
    ImVec2 min, max;
    ImVec2 size() const { return {max.x - min.x, max.y - min.y}; }
    float aspect() const { return size().y / std::max(size().x, 1.0f); }

    // The page point under a screen position, each coordinate within 0 … 1.
    Point page_point(ImVec2 s) const {
        const ImVec2 extent = size();
        return {std::clamp((s.x - min.x) / extent.x, 0.0f, 1.0f),
                std::clamp((s.y - min.y) / extent.y, 0.0f, 1.0f)};
    }
    ImVec2 to_screen(Point p) const { return {min.x + p.x * size().x, min.y + p.y * size().y}; }
};

// The selection names an annotation of `page` that can be measured: a corrupt one (holding a
// number that is not finite) gets no frame and is not moved.
bool selection_on(const App& app, std::size_t page) {
    return app.selected_annotation && app.selected_annotation->page == page &&
           page < app.pages.size() &&
           app.selected_annotation->index < app.pages[page].annotations.size() &&
           finite_annotation(app.pages[page].annotations[app.selected_annotation->index]);
}

void draw_shadow(ImDrawList& draw, const PageRect& page) {
    draw.AddRectFilled(ImVec2(page.min.x - pt(2), page.min.y + pt(4) - pt(2)),
                       ImVec2(page.max.x + pt(2), page.max.y + pt(4) + pt(2)),
                       IM_COL32(0, 0, 0, 28), pt(3));
    draw.AddRectFilled(ImVec2(page.min.x - pt(0.5f), page.min.y + pt(1)),
                       ImVec2(page.max.x + pt(0.5f), page.max.y + pt(2)), IM_COL32(0, 0, 0, 50),
                       pt(2));
}

// Outlined outside the box: the stroke's inner edge lies on the grown box.
void draw_selection_frame(ImDrawList& draw, const PageRect& page, const Annotation& annotation) {
    const AnnotationBounds box = annotation_bounds(annotation, page.aspect());
    const ImVec2 min = page.to_screen({box.min_x, box.min_y});
    const ImVec2 max = page.to_screen({box.max_x, box.max_y});
    const float grow = pt(SELECTION_GAP_PT) + pt(SELECTION_STROKE_PT) / 2;
    draw.AddRect(ImVec2(min.x - grow, min.y - grow), ImVec2(max.x + grow, max.y + grow),
                 im_color(theme_colors().accent), pt(SELECTION_ROUNDING_PT), 0,
                 pt(SELECTION_STROKE_PT));
}

void draw_page(App& app, const CanvasView& view, const PageRect& page) {
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw_shadow(draw, page);
    if (view.texture) draw.AddImage(view.texture, page.min, page.max);
    const std::vector<Annotation>& annotations = app.pages[view.page].annotations;
    paint_annotations(draw, page.min, page.max, annotations);
    if (selection_on(app, view.page)) {
        draw_selection_frame(draw, page, annotations[app.selected_annotation->index]);
    }
    if (app.draft) paint_annotations(draw, page.min, page.max, std::span(&*app.draft, 1));
}

std::optional<std::size_t> hit(const App& app, const CanvasView& view, const PageRect& page,
                               ImVec2 at) {
    return hit_test_annotations({page.min.x, page.min.y}, {page.max.x, page.max.y}, view.page,
                                page.aspect(), app.pages, {at.x, at.y});
}

void select_at(App& app, const CanvasView& view, const PageRect& page, ImVec2 at) {
    const std::optional<std::size_t> index = hit(app, view, page, at);
    app.selected_annotation =
        index ? std::optional(AnnotationRef{view.page, *index}) : std::nullopt;
}

// Moves the selected annotation by the pointer's movement, never past a page edge it is within
// and not farther past one it already crosses.
void move_selection(App& app, std::size_t shown, const PageRect& page, ImVec2 delta) {
    if (!selection_on(app, shown)) return;
    Annotation& annotation = app.pages[shown].annotations[app.selected_annotation->index];
    const AnnotationBounds box = annotation_bounds(annotation, page.aspect());
    const float dx = std::clamp(delta.x / page.size().x, -std::max(box.min_x, 0.0f),
                                std::max(1 - box.max_x, 0.0f));
    const float dy = std::clamp(delta.y / page.size().y, -std::max(box.min_y, 0.0f),
                                std::max(1 - box.max_y, 0.0f));
    for (Point& p : annotation.points) {
        p.x += dx;
        p.y += dy;
    }
    app.modified = true;
}

void view_tool(App& app, const CanvasView& view, const PageRect& page, const PointerSense& sense) {
    if (sense.hovered && hit(app, view, page, sense.position)) {
        set_pointer_cursor(PointerCursor::Grab);
    }
    if (sense.drag_started) select_at(app, view, page, sense.press_position);
    if (sense.dragging) {
        if (app.selected_annotation && app.selected_annotation->page == view.page) {
            move_selection(app, view.page, page, sense.delta);
            set_pointer_cursor(PointerCursor::Grabbing);
        }
    } else if (sense.clicked) {
        select_at(app, view, page, sense.position);
    }
}

float width_for(AnnotationTool tool, std::size_t thickness) {
    switch (tool) {
        case AnnotationTool::Highlighter:
            return HIGHLIGHTER_WIDTHS[thickness];
        case AnnotationTool::Redact:
            return 0;
        default:
            return STROKE_WIDTHS[thickness];
    }
}

Annotation new_draft(const App& app, Point p) {
    Annotation draft;
    // Only the tools that make an annotation start a draft.
    draft.kind = kind_made_by(app.tool).value_or(AnnotationKind::Pen);
    draft.width = width_for(app.tool, app.thickness_index);
    draft.color = ANNOTATION_COLORS[app.color_index];
    const bool freehand =
        draft.kind == AnnotationKind::Pen || draft.kind == AnnotationKind::Highlighter;
    draft.points.assign(freehand ? 1 : 2, p);
    return draft;
}

bool freehand(const Annotation& annotation) {
    return annotation.kind == AnnotationKind::Pen || annotation.kind == AnnotationKind::Highlighter;
}

void extend_draft(Annotation& draft, const PageRect& page, Point p) {
    if (!freehand(draft)) {
        draft.points[1] = p;
        return;
    }
    const Point last = draft.points.back();
    const float dx = (p.x - last.x) * page.size().x, dy = (p.y - last.y) * page.size().y;
    const float spacing = pt(PEN_SPACING_PT);
    if (dx * dx + dy * dy > spacing * spacing) draft.points.push_back(p);
}

// Where the pointer went during a drawing drag, on screen and within the page: from the press
// to the position that gave the draft its last point. A slip is judged on these positions as the
// pointer gave them; page fractions scaled back to the screen make the same drag a hair longer
// in one direction than in the other.
struct DragExtent {
    ImVec2 from, to;
};

ImVec2 within(const PageRect& page, ImVec2 s) {
    return {std::clamp(s.x, page.min.x, page.max.x), std::clamp(s.y, page.min.y, page.max.y)};
}

// The end of the drag is kept with the GUI library's widget state, as the canvas's drag is.
void remember_drag_end(ImVec2 end) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    storage->SetFloat(ImGui::GetID("##drag_end_x"), end.x);
    storage->SetFloat(ImGui::GetID("##drag_end_y"), end.y);
}

DragExtent drag_extent(const PageRect& page, const PointerSense& sense) {
    const ImVec2 from = within(page, sense.press_position);
    const ImGuiStorage* storage = ImGui::GetStateStorage();
    return {from, ImVec2(storage->GetFloat(ImGui::GetID("##drag_end_x"), from.x),
                         storage->GetFloat(ImGui::GetID("##drag_end_y"), from.y))};
}

// A freehand stroke always counts; a shape only when it spans more than a slip on screen.
bool worth_keeping(const Annotation& draft, const DragExtent& drag) {
    if (freehand(draft)) return !draft.points.empty();
    return std::abs(drag.to.x - drag.from.x) > pt(MIN_SHAPE_PT) ||
           std::abs(drag.to.y - drag.from.y) > pt(MIN_SHAPE_PT);
}

void drawing_tool(App& app, const CanvasView& view, const PageRect& page,
                  const PointerSense& sense) {
    if (sense.drag_started) app.draft = new_draft(app, page.page_point(sense.press_position));
    if (sense.dragging && app.draft) {
        extend_draft(*app.draft, page, page.page_point(sense.position));
        remember_drag_end(within(page, sense.position));
    }
    if (sense.drag_stopped && app.draft) {
        Annotation draft = std::move(*app.draft);
        app.draft.reset();
        if (worth_keeping(draft, drag_extent(page, sense))) {
            app.pages[view.page].annotations.push_back(std::move(draft));
            app.modified = true;
        }
    }
}

void interact(App& app, const CanvasView& view, const PageRect& page) {
    // Only the part of the page that can be seen takes the pointer, its right and bottom edges
    // included: the pointer stands on whole pixels, and the pixel on the edge is where a user
    // puts something at the very edge of the page.
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ImVec2 clip_min = draw.GetClipRectMin(), clip_max = draw.GetClipRectMax();
    const ImVec2 min(std::max(page.min.x, clip_min.x), std::max(page.min.y, clip_min.y));
    const ImVec2 max(std::min(page.max.x + 1, clip_max.x), std::min(page.max.y + 1, clip_max.y));
    const PointerSense sense = sense_pointer("##page_canvas", min, max);

    if (sense.hovered) {
        set_pointer_cursor(app.tool == AnnotationTool::Text ? PointerCursor::Text
                                                            : PointerCursor::Crosshair);
    }
    switch (app.tool) {
        case AnnotationTool::View:
            view_tool(app, view, page, sense);
            break;
        case AnnotationTool::Text:
            if (sense.clicked) app.pending_text = PendingText{{}, page.page_point(sense.position)};
            break;
        default:
            drawing_tool(app, view, page, sense);
            break;
    }
}

}  // namespace

void page_canvas(App& app, const CanvasView& view) {
    if (view.page >= app.pages.size()) return;
    const float margin = pt(view.margin_pt);
    const ImVec2 wanted(std::max(view.available.x, view.page_size.x + 2 * margin),
                        std::max(view.available.y, view.page_size.y + 2 * margin));
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 min(origin.x + (wanted.x - view.page_size.x) / 2,
                     origin.y + (wanted.y - view.page_size.y) / 2);
    const PageRect page{min, ImVec2(min.x + view.page_size.x, min.y + view.page_size.y)};
    app.page_rect = {page.min.x, page.min.y, page.max.x, page.max.y};

    // The pointer first, so that what it changed shows in this very frame; then the allocation,
    // which the scroll area measures.
    if (app.annotate && !app.scanning) interact(app, view, page);
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(wanted);
    draw_page(app, view, page);
}

void text_entry(PendingText& entry, bool& keep_open, bool& commit) {
    ImGui::SetNextItemWidth(pt(TEXT_FIELD_WIDTH_PT));
    if (!entry.focus_requested) {
        ImGui::SetKeyboardFocusHere();
        entry.focus_requested = true;
    }
    const std::string hint(translate("Text eingeben …"));
    ImGui::InputTextWithHint("##text_entry", hint.c_str(), &entry.text);
    if (ImGui::IsItemDeactivated()) {
        keep_open = false;
        commit = !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    }
}

}  // namespace vyk
