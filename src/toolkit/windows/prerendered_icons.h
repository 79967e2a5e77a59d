#pragma once
// The built-in icons rasterised when the program was built, for systems whose own SVG renderer
// is missing (Windows before version 1703 of Windows 10, Wine).

#include <cstdint>
#include <optional>
#include <string_view>

#include "raster/page_image.h"

namespace vyk {

// The picture of a built-in icon's white drawing at width × height pixels (Rgba8, straight
// alpha, aspect ratio kept and centred); none when `svg` is not one of the built-in icons.
std::optional<PageImage> prerendered_icon(std::string_view svg, std::uint32_t width,
                                          std::uint32_t height);

}  // namespace vyk
