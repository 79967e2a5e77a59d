#pragma once
// The page list and the page commands. User-interface thread only.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "jobs/app_message.h"
#include "ui_port/ui_context.h"

namespace vyk {

struct App;

// A scanned or demo page at the end; it becomes the current and only selected page.
void append_page(App& app, const UiContext& ui, ScannedPage scanned);

// Decodes each file into an Rgb8 page inserted after the current page, in list order; the files
// are decoded on all cores at once, and the call returns when every page is in. Files that
// cannot be read or decoded are counted and named in the status line.
void add_image_files(App& app, const UiContext& ui, std::vector<std::filesystem::path> paths);

// Page `index` (which must exist) becomes the only selected page, the current page and the
// anchor of Shift-click ranges.
void make_only_selection(App& app, std::size_t index);

// The pages a page command acts on: the selected ones and the current one, ascending.
std::vector<std::size_t> selected_page_indices(const App& app);

// Moves every target page one place towards the first page (up) or the last; adjacent targets
// move as a block.
void move_selected_pages(App& app, bool up);

// Removes the target pages; the page after the first removed one becomes current.
void delete_selected_pages(App& app);

// Removes the current page's newest annotation, if it has one; the annotation selection goes
// either way.
void undo_last_annotation(App& app);

}  // namespace vyk
