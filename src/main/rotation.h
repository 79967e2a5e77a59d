#pragma once
// Turning the target pages of a page command by a quarter turn.

#include <vector>

#include "annot/annotation.h"
#include "ui_port/ui_context.h"

namespace vyk {

struct App;

// Moves annotation points with a quarter turn of a page that was width × height pixels, and
// scales widths so that strokes and text keep their size in pixels.
void rotate_annotations(std::vector<Annotation>& annotations, float width, float height,
                        bool clockwise);

// Turns every target page (selected_page_indices) clockwise or counter-clockwise: a new image,
// the annotations mapped along, a new thumbnail, no page texture; marks the document modified
// and clears the annotation selection.
void rotate_selected_pages(App& app, const UiContext& ui, bool clockwise);

}  // namespace vyk
