#pragma once
// The central panel: the current page, large, fitted or zoomed, on the page canvas inside a
// scroll area, with the open text entry over it; without pages an illustration and two lines
// of help. In both cases the busy overlay while a scan, a save or a straightening runs.

#include <cstdint>

#include "main/app.h"
#include "ui_port/ui_context.h"

namespace vyk {

// The longest side of a page texture, in pixels.
inline constexpr std::uint32_t MAX_PAGE_TEXTURE_SIDE = 4096;

struct TextureSize {
    std::uint32_t width = 0, height = 0;
    bool operator==(const TextureSize&) const = default;
};

// The size of the texture for an image of width × height pixels: the image's own up to the
// longest side, else shrunk to it (no side below 1).
TextureSize page_texture_size(std::uint32_t width, std::uint32_t height);

// The texture "page" of a page image, opaque RGB, filtered linearly when drawn.
UiTexture make_page_texture(const UiContext& ui, const PageImage& image);

// Fills the current window (the central panel) for this frame.
void page_view_panel(App& app, const UiContext& ui);

}  // namespace vyk
