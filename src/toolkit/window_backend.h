#pragma once
// The UiBackend of the real window. Repaint requests and the close command may come from any
// thread and outlive the window; everything else belongs to the user-interface thread while the
// window exists.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/input_queue.h"
#include "toolkit/repaint_schedule.h"
#include "toolkit/visuals.h"
#include "ui_port/ui_context.h"

struct GLFWwindow;

namespace vyk {

class WindowBackend final : public UiBackend {
  public:
    WindowBackend(GLFWwindow* window, Visuals& visuals);

    void request_repaint() override;
    void request_repaint_after(std::chrono::milliseconds delay) override;
    UiTexture load_texture(const std::string& name, const PageImage& image) override;
    void set_theme_preference(ThemePreference preference) override { preference_ = preference; }
    void set_styles(const ToolkitStyle& light, const ToolkitStyle& dark) override;
    bool dark_visuals() const override;
    void install_svg_loader() override;
    bool close_requested() const override { return close_requested_; }
    void close_window() override;
    void cancel_close() override;
    void capture(CaptureCallback callback) override;
    std::vector<std::filesystem::path> dropped_files() override;

    // For the window loop, on the user-interface thread.
    void note_input() { input_seen_ = true; }
    bool take_input() { return std::exchange(input_seen_, false); }
    void add_dropped_file(std::filesystem::path path) { dropped_.push_back(std::move(path)); }
    InputQueue& input() { return input_; }
    RepaintSchedule& schedule() { return schedule_; }
    // Start of a frame: takes the close request of this frame and the theme preference.
    void begin_frame();
    // After the frame is drawn and before it is shown: hands the picture to every capture
    // callback of the frame.
    void deliver_captures();
    // The window is about to go: from now on repaint requests wake nothing and textures keep
    // their GPU memory to the dying context.
    void detach();

  private:
    void wake();

    GLFWwindow* window_;
    Visuals& visuals_;
    RepaintSchedule schedule_;
    std::mutex wake_mutex_;
    bool attached_ = true;  // guarded by wake_mutex_
    std::atomic<bool> close_command_{false};
    std::atomic<ThemePreference> preference_{ThemePreference::System};
    std::shared_ptr<bool> renderer_alive_ = std::make_shared<bool>(true);
    bool input_seen_ = false;
    InputQueue input_;
    bool close_requested_ = false;
    std::vector<CaptureCallback> captures_;
    std::vector<std::filesystem::path> dropped_;
};

}  // namespace vyk
