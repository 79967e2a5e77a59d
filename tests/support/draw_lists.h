#pragma once
// What the last rendered frame holds, read from the GUI library's draw lists: the colours of
// fills and images inside a rectangle, and the text drawn, so tests can check what a user sees
// without a GPU.

#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui_port/ui_context.h"

namespace vyk {

// A straight vertex colour in premultiplied form, as the renderer blends it.
Rgba8 premultiplied_vertex_color(ImU32 color);

// The distinct colours, premultiplied, of the untextured shapes (fills, outlines) with a vertex
// inside `rect`, in drawing order.
std::vector<Rgba8> colors_inside(const ImRect& rect);

// The distinct straight tints of the images (anything not drawn from the font atlas) with a
// vertex inside `rect`.
std::vector<Rgba8> image_colors_inside(const ImRect& rect);

// The number of images drawn in the whole frame.
int image_count();

bool contains(const std::vector<Rgba8>& colors, Rgba8 color);

// Every glyph run of the frame as its text: the glyphs found in the font atlas by their
// texture coordinates, one string per draw command.
std::vector<std::string> drawn_texts();

// An image of the frame drawn from a texture of the test backend.
struct DrawnImage {
    std::string texture_name;
    ImRect rect;
    Rgba8 tint;  // straight
};
std::vector<DrawnImage> drawn_images();

// The rectangle of the first place where the glyphs drawn spell `text`. Spaces are not drawn,
// so they are left out of the comparison.
std::optional<ImRect> text_rect(std::string_view text);

// The bounding box of the untextured shapes of `color` (premultiplied) with vertices inside
// `within`.
std::optional<ImRect> shape_bounds(Rgba8 color, const ImRect& within);

}  // namespace vyk
