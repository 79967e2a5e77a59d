/*
 * Builds one frame of the window in a fixed order: dropped files, then shortcuts, then the panels,
 * so the panels are built after the input of the same frame has taken effect. The question about
 * unsaved changes follows the panels and runs only while closing awaits an answer. At the end the
 * frame either drives screenshot mode or saves changed settings, and asks for a further frame
 * while a job runs.
 */
#include "ui/frame.h"

#include <imgui.h>

#include "main/page_list.h"
#include "main/screenshot.h"
#include "main/theme_palette.h"
#include "ui/kit/shortcuts.h"
#include "ui/kit/widgets.h"
#include "ui/page_view.h"
#include "ui/panels.h"
#include "ui/status_bar.h"
#include "ui/thumbnail_strip.h"
#include "ui/tool_bar.h"
#include "ui/unsaved_dialog.h"

namespace vyk {

namespace {

constexpr std::uint32_t CAPTURE_FRAME = 120;
constexpr std::uint32_t LAST_SCREENSHOT_FRAME = 1500;

// The four panels in their layout order; their contents come with the panels' own code.
void lay_out_panels(App& app, const UiContext& ui) {
    const ThemeColors& palette = theme_colors();
    const ImU32 panel_fill = im_color(palette.panel_fill);

    begin_top_panel("##top_panel", {14, 10}, panel_fill);
    tool_bar_panel(app, ui);
    end_strip(ui);

    begin_bottom_panel("##bottom_panel", {14, 6}, panel_fill);
    status_panel(app);
    end_strip(ui);

    begin_left_panel("##left_panel", 176, {10, 10}, im_color(palette.side_panel_fill));
    thumbnail_panel(app, ui);
    end_panel();

    begin_central_panel("##central_panel", im_color(palette.central_panel_fill));
    page_view_panel(app, ui);
    end_panel();
}

void drive_screenshot_mode(App& app, const UiContext& ui) {
    app.frame_count += 1;
    // Keeps the count going when no input arrives to cause new frames.
    ui.request_repaint();
    // The flag limits this to one request, made when the count reaches 120.
    if (app.frame_count >= CAPTURE_FRAME && !app.screenshot_requested) {
        app.screenshot_requested = true;
        // Path and context are captured by value, so the callback can run after this call has
        // returned.
        ui.capture([path = app.screenshot->path, ui](const CapturedImage& image) {
            write_screenshot(path, ui, image);
        });
    }
    // At count 1501 the window closes even if no picture ever came.
    if (app.frame_count > LAST_SCREENSHOT_FRAME) ui.close_window();
}

bool job_running(const App& app) {
    return app.scanning || app.saving || app.searching_scanners || app.straighten_pending > 0;
}

}  // namespace

void build_frame_ui(App& app, const UiContext& ui) {
    add_image_files(app, ui, ui.dropped_files());
    handle_shortcuts(app, ui);
    lay_out_panels(app, ui);
    if (app.confirm_close) unsaved_dialog(app, ui);
    request_frame_for_hover_text(ui);
    if (app.screenshot) {
        drive_screenshot_mode(app, ui);
    } else {
        save_settings_if_changed(app);
    }
    if (job_running(app)) ui.request_repaint_after(std::chrono::milliseconds(100));
}

}  // namespace vyk
