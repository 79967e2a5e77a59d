#pragma once
// Resizing with the triangle (linear) filter: the straightening preview, the page-view texture
// and the copies for text recognition. One axis at a time, rows first (each row resampled to
// the new width), then columns; the values between the two passes stay single-precision
// floats, and only the final value is clamped to 0 … 255 and rounded.

#include <cstdint>
#include <vector>

#include "raster/page_image.h"

// The filter weights of one axis: output sample i averages the input samples first[i],
// first[i] + 1, … (taps[i] of them) with weights[i * stride + k], which sum to 1.
struct TriangleAxis {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> taps;
    std::vector<float> weights;
    std::uint32_t stride = 0;
};

// With ratio = input / output (and a filter radius of max(ratio, 1)), output sample i is centred
// at c = (i + 0.5) · ratio and takes the inputs from ⌊c − radius⌋ up to but excluding
// ⌈c + radius⌉ (kept inside the input, at least one) with the weights
// max(0, 1 − |j − (c − 0.5)| / radius), normalised. Both sizes must be at least 1.
TriangleAxis triangle_axis(std::uint32_t input_size, std::uint32_t output_size);

// Resamples one row of 1, 3 or 4 interleaved 8-bit channels along the axis into floats: out gets
// axis.first.size() × channels values.
void resample_row(const TriangleAxis& axis, const std::uint8_t* row, std::uint32_t channels,
                  float* out);

// The second pass: combines the rows of the float image `rows` (row_length floats each) along
// the axis into the 8-bit output rows begin … end (row_length samples each, written to out).
void resample_columns(const TriangleAxis& axis, const float* rows, std::size_t row_length,
                      std::uint32_t begin, std::uint32_t end, std::uint8_t* out);

// A Gray8, Rgb8 or Rgba8 image resized to width × height (each at least 1), in its own format.
// Every channel, alpha included, is filtered alike.
PageImage resize_triangle(const PageImage& image, std::uint32_t width, std::uint32_t height);
