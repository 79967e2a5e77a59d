#pragma once
// Conversions between pixel formats. 16-bit samples are rounded to 8 bits; float samples are
// clamped to 0 … 1 first (not-a-number counts as 0). Alpha is dropped where the target has none
// and is 255 where the source has none.

#include "raster/page_image.h"

namespace vyk {

PageImage to_rgb8(const PageImage& image);
PageImage to_rgba8(const PageImage& image);

// Grey from colour by the luminance weights of ITU-R BT.601 (0.299 R + 0.587 G + 0.114 B),
// applied to the 8-bit samples in 16-bit fixed point (19595, 38470, 7471 of 65536) and rounded.
PageImage to_gray8(const PageImage& image);

}  // namespace vyk
