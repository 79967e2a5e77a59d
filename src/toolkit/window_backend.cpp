/*
 * Connects the application's UiBackend calls to one GLFW window. Repaint requests put a deadline
 * into the schedule and then wake the event loop. Close commands, captures and dropped files are
 * parked in members until the frame that takes them: begin_frame opens it, deliver_captures reads
 * back what was drawn. Once detach has run, wake posts nothing.
 */
#include "toolkit/window_backend.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <utility>

#include "toolkit/gl_texture.h"

namespace vyk {

WindowBackend::WindowBackend(GLFWwindow* window, Visuals& visuals)
    : window_(window), visuals_(visuals) {}

// The lock makes the test and the post one step, so no event can be posted after detach has
// returned.
void WindowBackend::wake() {
    std::lock_guard lock(wake_mutex_);
    if (attached_) glfwPostEmptyEvent();
}

void WindowBackend::request_repaint() {
    // The deadline goes in before the wake, so the woken loop finds it.
    schedule_.request_at(RepaintSchedule::Clock::now());
    wake();
}

void WindowBackend::request_repaint_after(std::chrono::milliseconds delay) {
    schedule_.request_at(RepaintSchedule::Clock::now() + delay);
    wake();  // the loop may be sleeping towards a later deadline
}

// The texture shares the renderer_alive_ flag, which detach clears.
UiTexture WindowBackend::load_texture(const std::string& name, const PageImage& image) {
    return make_gl_texture(name, image, renderer_alive_);
}

void WindowBackend::set_styles(const ToolkitStyle& light, const ToolkitStyle& dark) {
    visuals_.set_styles(light, dark);
}

bool WindowBackend::dark_visuals() const {
    return visuals_.dark();
}

void WindowBackend::install_svg_loader() {
    visuals_.install_svg_loader();
}

// Sets only an atomic flag, because the caller may be on another thread or outlive the window.
void WindowBackend::close_window() {
    close_command_ = true;
    request_repaint();  // the next frame sees the request and may still cancel it
}

// close_requested_ keeps its value until the next begin_frame.
void WindowBackend::cancel_close() {
    glfwSetWindowShouldClose(window_, GLFW_FALSE);
}

void WindowBackend::capture(CaptureCallback callback) {
    captures_.push_back(std::move(callback));
}

std::vector<std::filesystem::path> WindowBackend::dropped_files() {
    return std::exchange(dropped_, {});
}

void WindowBackend::begin_frame() {
    // The exchange makes one command count once.
    if (close_command_.exchange(false)) glfwSetWindowShouldClose(window_, GLFW_TRUE);
    close_requested_ = glfwWindowShouldClose(window_) == GLFW_TRUE;
    visuals_.set_theme_preference(preference_);
}

void WindowBackend::deliver_captures() {
    if (captures_.empty()) return;
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    CapturedImage image;
    image.width = std::uint32_t(std::max(width, 0));
    image.height = std::uint32_t(std::max(height, 0));
    const std::size_t row = std::size_t(image.width) * 4;
    std::vector<std::uint8_t> bottom_up(row * image.height);
    // Rows must be tightly packed: an alignment of 8 would pad 101 pixels from 404 to 408 bytes
    // and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    image.rgba.resize(bottom_up.size());
    // OpenGL delivers the bottom row first; with a height of 3, row 0 is copied from row 2.
    for (std::uint32_t y = 0; y < image.height; ++y) {
        std::copy_n(bottom_up.data() + (image.height - 1 - y) * row, row,
                    image.rgba.data() + y * row);
    }
    // The window is opaque whatever the framebuffer's alpha channel holds.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    // The list is emptied before the calls, so a callback may ask for another capture without
    // disturbing this loop.
    for (CaptureCallback& callback : std::exchange(captures_, {}))
        callback(image);
}

void WindowBackend::detach() {
    std::lock_guard lock(wake_mutex_);
    attached_ = false;
    *renderer_alive_ = false;
}

}  // namespace vyk
