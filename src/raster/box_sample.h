#pragma once
// The fast thumbnail sampling: a box average to an exact size.

#include <cstdint>

#include "raster/page_image.h"

namespace vyk {

// Scales the image to exactly width × height pixels in its own pixel format. Per axis, with
// ratio = source size / target size, target pixel i averages the source pixels from
// ⌈i · ratio⌉ up to but excluding ⌈(i + 1) · ratio⌉, so every source pixel counts towards
// exactly one target pixel (integer sums, rounded average). Where that range is empty (the
// axis is enlarged), the source pixels on either side of i · ratio are blended by its
// fractional part. An image without pixels gives a black one.
PageImage box_sample(const PageImage& image, std::uint32_t width, std::uint32_t height);

}  // namespace vyk
