/*
 * Forwards calls on the handle to the shared backend, or answers them neutrally when the handle is
 * empty. The methods are const because they leave the handle itself alone; the backend behind it
 * may well change. Callers need no check of their own before a call, but must cope with the
 * neutral answers.
 */
#include "ui_port/ui_context.h"

#include <utility>

namespace vyk {

// A context without a backend (a worker started before the window exists, a pure test) asks
// for nothing and holds no textures.

void UiContext::request_repaint() const {
    if (backend_) backend_->request_repaint();
}

void UiContext::request_repaint_after(std::chrono::milliseconds delay) const {
    if (backend_) backend_->request_repaint_after(delay);
}

// The result is null without a backend, so test it before asking for its id or size.
UiTexture UiContext::load_texture(const std::string& name, const PageImage& image) const {
    return backend_ ? backend_->load_texture(name, image) : nullptr;
}

void UiContext::set_theme_preference(ThemePreference preference) const {
    if (backend_) backend_->set_theme_preference(preference);
}

void UiContext::set_styles(const ToolkitStyle& light, const ToolkitStyle& dark) const {
    if (backend_) backend_->set_styles(light, dark);
}

// Without a backend this reports light visuals.
bool UiContext::dark_visuals() const {
    return backend_ && backend_->dark_visuals();
}

void UiContext::install_svg_loader() const {
    if (backend_) backend_->install_svg_loader();
}

bool UiContext::close_requested() const {
    return backend_ && backend_->close_requested();
}

void UiContext::close_window() const {
    if (backend_) backend_->close_window();
}

void UiContext::cancel_close() const {
    if (backend_) backend_->cancel_close();
}

void UiContext::hold_session_end(std::string reason) const {
    if (backend_) backend_->hold_session_end(std::move(reason));
}

// Without a backend the callback is dropped and never runs, so don't wait for it.
void UiContext::capture(CaptureCallback callback) const {
    if (backend_) backend_->capture(std::move(callback));
}

std::vector<std::filesystem::path> UiContext::dropped_files() const {
    return backend_ ? backend_->dropped_files() : std::vector<std::filesystem::path>{};
}

}  // namespace vyk
