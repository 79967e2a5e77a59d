// The program's entry point: the command line, the main window's options, and the toolkit run
// with the application factory.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "dialogs/dialogs.h"
#include "main/app_create.h"
#include "main/job_messages.h"
#include "platform/arguments.h"
#include "platform/file_replace.h"
#include "platform/process.h"
#include "platform/temp_folder.h"
#include "raster/codecs.h"
#include "raster/convert.h"
#include "toolkit/window.h"
#include "ui/frame.h"

namespace vyk {

extern const std::uint8_t window_icon_png[];
extern const std::size_t window_icon_png_size;

namespace {

class AppObject final : public AppCallbacks {
  public:
    explicit AppObject(std::unique_ptr<App> app) : app_(std::move(app)) {}
    void apply_job_messages(const UiContext& ui) override { vyk::apply_job_messages(*app_, ui); }
    void build_frame_ui(const UiContext& ui) override { vyk::build_frame_ui(*app_, ui); }

  private:
    std::unique_ptr<App> app_;
};

// The icon is the program's own data: a build in which it does not decode is broken.
WindowIcon decode_window_icon() {
    auto decoded =
        decode_image(std::span(window_icon_png, window_icon_png_size), "window_icon.png");
    if (!decoded) {
        std::fprintf(stderr, "Error: the built-in window icon does not decode: %s\n",
                     decoded.error().c_str());
        std::abort();
    }
    PageImage rgba = to_rgba8(*decoded);
    return {rgba.width, rgba.height, std::move(rgba.samples)};
}

WindowOptions main_window_options(bool screenshot_mode) {
    WindowOptions options;
    options.app_id = "Vyk Orvel";
    options.title = "Vyk Orvel";
    options.inner_width_pt = 1120;
    options.inner_height_pt = 740;
    options.min_inner_width_pt = 860;
    options.min_inner_height_pt = 480;
    options.icon = decode_window_icon();
    options.activate = !screenshot_mode;
    options.always_below = screenshot_mode;
    return options;
}

// Nothing of a job outlives the window: a scan, search or recognition still running is ended
// with every program it has started, and its folder goes, within a second at most.
void end_jobs_left() {
    using namespace std::chrono_literals;
    platform::end_child_processes(300ms);
    platform::remove_job_folders(700ms);
}

int run_program() {
    platform::ignore_file_size_signal();
    StartupOptions startup = parse_startup_options(platform::process_arguments());
    const bool screenshot_mode = startup.screenshot.has_value();
    const WindowOptions window = main_window_options(screenshot_mode);
    auto ran = run_toolkit(window, [startup](const UiContext& ui) mutable {
        return std::make_unique<AppObject>(create_app(std::move(startup), ui));
    });
    end_jobs_left();
    if (!ran) {
        const std::string text = window_failure_text(startup, ran.error());
        std::fprintf(stderr, "%s\n", text.c_str());
        // Screenshot mode runs without anyone to close a message box.
        if (!screenshot_mode) platform::show_startup_error(window.title, text);
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace vyk

int main() {
    return vyk::run_program();
}
