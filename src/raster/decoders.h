#pragma once
// The per-library decoders and encoders behind codecs.h, and the size check they share.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "raster/codecs.h"
#include "raster/page_image.h"

namespace vyk {

using DecodedImage = std::variant<PageImage, std::string>;

// The error text for a declared size whose pixels exceed MAX_DECODED_SAMPLES, or none when the
// pixels may be allocated.
std::optional<std::string> oversized_image_error(std::uint32_t width, std::uint32_t height,
                                                 std::uint32_t channels);

// A zero-filled image of that size; the caller has checked the size first.
PageImage make_image(PixelFormat format, std::uint32_t width, std::uint32_t height);

// Room for `rows` more rows at the end of an image that grows as its rows are decoded, so that a
// file whose header declares more rows than its data holds costs only the rows it holds. The
// room doubles as it fills, never beyond the declared height. Returns the first new row.
std::uint8_t* append_rows(PageImage& image, std::uint32_t rows, std::uint32_t declared_height);

DecodedImage decode_png(std::span<const std::uint8_t> bytes);
DecodedImage decode_jpeg(std::span<const std::uint8_t> bytes);
DecodedImage decode_tiff(std::span<const std::uint8_t> bytes);
DecodedImage decode_bmp(std::span<const std::uint8_t> bytes);

}  // namespace vyk
