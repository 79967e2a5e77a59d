#pragma once
// Geometric copies of an image; all keep the pixel format.

#include <cstdint>

#include "raster/page_image.h"

namespace vyk {

// A quarter turn, whole pixels copied: clockwise, the pixel at column x, row y goes to column
// height − 1 − y, row x; counter-clockwise, to column y, row width − 1 − x.
PageImage rotate_quarter(const PageImage& image, bool clockwise);

// The rectangle at (x, y) of width × height pixels, cut back to the part inside the image.
PageImage crop(const PageImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width,
               std::uint32_t height);

}  // namespace vyk
