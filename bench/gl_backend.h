#pragma once
// A UiBackend for benchmarks that need real textures: a hidden window for its GL context, and
// textures made in it. Without an X server there is no context (ok() is false).

#include <GLFW/glfw3.h>

#include <memory>

#include "toolkit/gl_texture.h"
#include "ui_port/ui_context.h"

namespace vyk {

// A hidden window for its GL context, and textures made in it.
class GlBackend final : public UiBackend {
  public:
    GlBackend() {
        if (!glfwInit()) return;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        window_ = glfwCreateWindow(64, 64, "bench", nullptr, nullptr);
        if (window_) glfwMakeContextCurrent(window_);
    }
    ~GlBackend() override {
        *alive_ = false;
        if (window_) glfwDestroyWindow(window_);
        glfwTerminate();
    }
    bool ok() const { return window_ != nullptr; }

    UiTexture load_texture(const std::string& name, const PageImage& image) override {
        return make_gl_texture(name, image, alive_);
    }
    void request_repaint() override {}
    void request_repaint_after(std::chrono::milliseconds) override {}
    void set_theme_preference(ThemePreference) override {}
    void set_styles(const ToolkitStyle&, const ToolkitStyle&) override {}
    bool dark_visuals() const override { return false; }
    void install_svg_loader() override {}
    bool close_requested() const override { return false; }
    void close_window() override {}
    void cancel_close() override {}
    void hold_session_end(std::string) override {}
    void capture(CaptureCallback) override {}
    std::vector<std::filesystem::path> dropped_files() override { return {}; }

  private:
    GLFWwindow* window_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyk
