/*
 * Commands from the code under test are counted, appended to a list or stored as the latest value,
 * while queries answer from flags and lists that a test fills in beforehand. Nothing is carried
 * out: a capture callback is kept, not called, and a close command only raises a counter. The
 * public members are the test's side of the exchange, reached through the same backend object that
 * the context was built on.
 */
#pragma once
// A UiBackend for tests: no window and no GPU; it records what the application asks of the
// toolkit so tests can look at repaints, textures and window commands.

#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "ui_port/ui_context.h"

namespace vyk {

class RecordedTexture : public Texture {
  public:
    RecordedTexture(std::string name, PageImage image)
        : name_(std::move(name)), image_(std::move(image)) {}
    // The object's own address is the id, so living textures never share one; the cast is there
    // because the interface returns a non-const pointer.
    void* id() const override { return const_cast<RecordedTexture*>(this); }
    std::uint32_t width() const override { return image_.width; }
    std::uint32_t height() const override { return image_.height; }
    const std::string& name() const override { return name_; }
    const PageImage& image() const { return image_; }

  private:
    std::string name_;
    PageImage image_;
};

class RecordingBackend : public UiBackend {
  public:
    void request_repaint() override { ++repaints; }
    // The mutex guards this list alone and two counters are atomic; the remaining members have
    // neither, so they must stay with one thread.
    void request_repaint_after(std::chrono::milliseconds delay) override {
        std::lock_guard lock(mutex);
        delayed_repaints.push_back(delay);
    }
    // The caller gets the only owning pointer, with the image copied into the texture. The list
    // holds weak pointers, so an expired entry shows that the application has let its texture go.
    UiTexture load_texture(const std::string& name, const PageImage& image) override {
        auto texture = std::make_shared<RecordedTexture>(name, image);
        textures_made.push_back(texture);
        return texture;
    }
    void set_theme_preference(ThemePreference preference) override { theme = preference; }
    void set_styles(const ToolkitStyle& light_style, const ToolkitStyle& dark_style) override {
        light = light_style;
        dark = dark_style;
        styles_set = true;
    }
    bool dark_visuals() const override { return dark_now; }
    void install_svg_loader() override { svg_loader_installed = true; }
    bool close_requested() const override { return close_request; }
    void close_window() override { ++close_commands; }
    void cancel_close() override { ++cancel_close_commands; }
    void hold_session_end(std::string reason) override { session_end_hold = std::move(reason); }
    void capture(CaptureCallback callback) override { captures.push_back(std::move(callback)); }
    // The exchange leaves the list empty, so one drop is delivered to one call and not again in
    // the next frame.
    std::vector<std::filesystem::path> dropped_files() override {
        return std::exchange(dropped, {});
    }

    std::atomic<int> repaints{0};
    std::atomic<int> close_commands{0};
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> delayed_repaints;
    std::vector<std::weak_ptr<RecordedTexture>> textures_made;
    ThemePreference theme = ThemePreference::System;
    ToolkitStyle light, dark;
    bool styles_set = false;
    bool dark_now = false;
    bool svg_loader_installed = false;
    bool close_request = false;
    int cancel_close_commands = 0;
    std::string session_end_hold;
    std::vector<CaptureCallback> captures;
    std::vector<std::filesystem::path> dropped;  // handed out by the next dropped_files()
};

// A context and the backend behind it, for one test.
struct RecordingUi {
    // Declared before the context, which is initialised from it.
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    UiContext context{backend};
};

}  // namespace vyk
