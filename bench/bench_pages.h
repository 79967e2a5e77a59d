#pragma once
// Inputs shared by the benchmarks.

#include <cstdint>

#include "raster/page_image.h"

// A 2480 × 3508 Rgb8 page (A4 at 300 dpi) that looks like a scanned letter: slightly noisy
// paper, lines of dark word blocks, a coloured stamp.
const PageImage& scanned_a4_page();
