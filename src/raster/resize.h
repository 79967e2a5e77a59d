#pragma once
// Resizing with the triangle (linear) filter: the straightening preview, the page-view texture
// and the copies for text recognition. One axis at a time, rows first (each row resampled to
// the new width), then columns; the values between the two passes stay single-precision
// floats, and only the final value is clamped to 0 … 255 and rounded.
//
// Along each axis, with ratio = input / output and a filter radius of max(ratio, 1), output
// sample i is centred at c = (i + 0.5) · ratio and takes the inputs from ⌊c − radius⌋ up to but
// excluding ⌈c + radius⌉ (kept inside the input, at least one) with the weights
// max(0, 1 − |j − (c − 0.5)| / radius), normalised to sum 1; each sum runs over its inputs in
// ascending order.

#include <cstdint>
#include <functional>

#include "raster/page_image.h"

namespace vyk {

// Row y of an input to resize, its width × channels samples: a pointer to the row where it
// already lies, or the row written into `scratch` (room for one row, owned by the calling
// thread). It is asked for from several threads at once, and a row where the shares of two
// threads meet may be asked for twice, so it must not change anything.
using ResizeRowSource = std::function<const std::uint8_t*(std::uint32_t y, std::uint8_t* scratch)>;

// The triangle resize of an 8-bit input of input_width × input_height pixels with 1, 3 or 4
// interleaved channels, whose rows `rows` gives, to width × height pixels written to `out`
// (rows top to bottom, no padding). Every size must be at least 1.
void resize_rows_triangle(std::uint32_t input_width, std::uint32_t input_height,
                          std::uint32_t channels, const ResizeRowSource& rows, std::uint32_t width,
                          std::uint32_t height, std::uint8_t* out);

// A Gray8, Rgb8 or Rgba8 image resized to width × height (each at least 1), in its own format.
// Every channel, alpha included, is filtered alike.
PageImage resize_triangle(const PageImage& image, std::uint32_t width, std::uint32_t height);

}  // namespace vyk
