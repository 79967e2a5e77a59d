#pragma once
// Image files for tests, written by the real codec libraries (libpng, TurboJPEG, libtiff,
// stb_image_write) directly, not through the program's own encoders.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "raster/page_image.h"

namespace vyk {

using Bytes = std::vector<std::uint8_t>;

// A deterministic picture in any format: every sample differs from its neighbours, the 16-bit
// samples use both bytes, the float samples lie within 0 … 1.
PageImage test_pattern(PixelFormat format, std::uint32_t width, std::uint32_t height);

// PNG of an integer format (Gray8 … Rgba16), optionally Adam7-interlaced.
Bytes make_png(const PageImage& image, bool interlaced = false);
// A 3 × 1 palette PNG whose second entry is fully transparent.
Bytes make_palette_png();
// An 8 × 1 bilevel PNG, pixels alternating black and white.
Bytes make_bilevel_png();

// JPEG of a Gray8 or Rgb8 image; subsampling is a TJSAMP_ value.
Bytes make_jpeg(const PageImage& image, int quality, int subsampling);

enum class TiffLayout { Strips, Tiles, MinIsWhite, Palette };
// TIFF of an integer image (for Palette: a Gray8 image, written as an 8-bit palette of greys),
// LZW-compressed except for the tiles.
Bytes make_tiff(const PageImage& image, TiffLayout layout);

// BMP of an Rgb8 (24-bit) or Rgba8 (32-bit) image.
Bytes make_bmp(const PageImage& image);

// A valid 1 × 1 GIF.
Bytes make_gif();

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vyk
