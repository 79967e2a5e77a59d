#pragma once
// Turns SVG text into pixels. One implementation per platform library (librsvg here); the icon
// cache above it knows nothing of the library.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "raster/page_image.h"

namespace vyk {

// Renders the whole drawing scaled into width × height pixels, keeping its aspect ratio and
// centred. The result is Rgba8 with straight (not premultiplied) alpha, or the library's error.
Result<PageImage> rasterize_svg(std::string_view svg, std::uint32_t width, std::uint32_t height);

}  // namespace vyk
