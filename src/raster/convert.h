#pragma once
// Temporary stand-in until the raster layer's conversions land; replaced on merge.
#include "raster/page_image.h"
PageImage to_gray8(const PageImage& image);
PageImage to_rgb8(const PageImage& image);
