#pragma once
// A JPEG encoded in horizontal strips, each strip on whichever thread takes it, and joined into
// one baseline JPEG. The strips share quality, tables and sampling; the joined file declares a
// restart interval of one strip and puts RST0 … RST7 between their entropy-coded data. Every
// strip's encoder starts with zero DC predictions and ends on a byte padded with one-bits,
// which is exactly what a restart means, so the joined file decodes to the very pixels of the
// image encoded in one piece.

#include <cstdint>
#include <vector>

#include "platform/result.h"
#include "raster/codecs.h"

namespace vyk {

struct JpegStrips {
    std::uint32_t rows_per_strip = 0;  // a multiple of the 8-row MCU
    std::uint32_t count = 1;
};

// How an image of this size is cut. The cut depends on the size alone, never on the machine's
// cores, so a page gives the same bytes everywhere. Small images are one strip.
JpegStrips plan_jpeg_strips(std::uint32_t width, std::uint32_t height);

// The rows of strip `index` of the plan: first row and row count.
struct StripRows {
    std::uint32_t first;
    std::uint32_t count;
};
StripRows strip_rows(const JpegStrips& plan, std::uint32_t height, std::uint32_t index);

// A complete JPEG of `rows` rows of a Gray8 or Rgb8 image from `first_row` on, encoded as
// encode_jpeg encodes (quality 1 … 100, standard tables, 4:4:4).
Result<std::vector<std::uint8_t>> encode_jpeg_rows(const PageImage& gray8_or_rgb8,
                                                   std::uint32_t first_row, std::uint32_t rows,
                                                   int quality);

// Joins the strips of one image, in order, into the JPEG of the whole image (height rows).
// A single strip is returned as it is.
Result<std::vector<std::uint8_t>> join_jpeg_strips(std::vector<std::vector<std::uint8_t>> strips,
                                                   std::uint32_t width, std::uint32_t height,
                                                   const JpegStrips& plan);

}  // namespace vyk
