#pragma once
// Textures of the OpenGL renderer. They live on the user-interface thread and give their GPU
// memory back when the last reference goes, unless the renderer has already gone.

#include <memory>
#include <string>

#include "ui_port/ui_context.h"

namespace vyk {

// `renderer_alive` is shared with the window shell, which clears it before the GL context goes.
// Null for a pixel format other than Gray8, Rgb8 and Rgba8.
UiTexture make_gl_texture(const std::string& name, const PageImage& image,
                          std::shared_ptr<const bool> renderer_alive);

}  // namespace vyk
