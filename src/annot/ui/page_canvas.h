#pragma once
// The page in the middle of the window: its shadow, image, annotations, the frame around the
// selected annotation and the one being drawn; in annotate mode it turns the pointer into
// annotation edits. Hosted by the page view, inside its scroll area.

#include <imgui.h>

#include <cstddef>

#include "annot/pending_text.h"

namespace vyk {

struct App;

// Free space around the page on the canvas, in points.
inline constexpr float PAGE_MARGIN_PT = 26.0f;

// What the page view hands the canvas each frame. Sizes are in the GUI library's units.
struct CanvasView {
    ImVec2 available;  // of the page view, measured before its scroll area
    ImVec2 page_size;  // the page on screen, at its zoom
    float margin_pt = PAGE_MARGIN_PT;
    ImTextureID texture = nullptr;  // the page image; none draws the page without it
    std::size_t page = 0;           // the index of the page shown
};

// Shows the page of `view.page` at the cursor of the current window and writes its screen
// rectangle to App.page_rect. Every change it makes is to the App.
void page_canvas(App& app, const CanvasView& view);

// The single-line field of an open text entry. The caller sets keep_open to true and commit to
// false before each call; losing the keyboard focus clears keep_open and, unless Escape was
// pressed, sets commit.
void text_entry(PendingText& entry, bool& keep_open, bool& commit);

}  // namespace vyk
