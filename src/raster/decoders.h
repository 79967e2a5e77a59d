#pragma once
// The per-library decoders and encoders behind codecs.h, and the size check they share.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"
#include "raster/codecs.h"
#include "raster/page_image.h"

namespace vyk {

// Whether the pixels of a declared size may be allocated; fails with the error text for a size
// without pixels or one whose pixels exceed MAX_DECODED_SAMPLES.
Result<void> check_image_size(std::uint32_t width, std::uint32_t height, std::uint32_t channels);

// A zero-filled image of that size; the caller has checked the size first.
PageImage make_image(PixelFormat format, std::uint32_t width, std::uint32_t height);

// Room for `rows` more rows at the end of an image that grows as its rows are decoded, so that a
// file whose header declares more rows than its data holds costs only the rows it holds. The
// room doubles as it fills, never beyond the declared height. Returns the first new row.
std::uint8_t* append_rows(PageImage& image, std::uint32_t rows, std::uint32_t declared_height);

Result<PageImage> decode_png(std::span<const std::uint8_t> bytes);
Result<PageImage> decode_jpeg(std::span<const std::uint8_t> bytes);
Result<PageImage> decode_tiff(std::span<const std::uint8_t> bytes);
Result<PageImage> decode_bmp(std::span<const std::uint8_t> bytes);

}  // namespace vyk
