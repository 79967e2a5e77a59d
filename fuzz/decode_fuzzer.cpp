// Feeds arbitrary bytes through what an added image file goes through: format recognition,
// decoding, the conversion to Rgb8 and to grey, and the thumbnail sampling.

#include <cstddef>
#include <cstdint>
#include <span>

#include "raster/box_sample.h"
#include "raster/codecs.h"
#include "raster/convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The name only matters when no signature matches; vary it so that every decoder also
    // meets bytes without its signature.
    static const char* const NAMES[] = {"a.png", "a.jpg", "a.tif", "a.bmp", "a.gif", "a"};
    const char* name = NAMES[size % std::size(NAMES)];
    auto result = decode_image(bytes, name);
    if (const auto* image = std::get_if<PageImage>(&result)) {
        if (image->byte_count() != image->samples.size()) __builtin_trap();
        const PageImage rgb = to_rgb8(*image);
        const PageImage grey = to_gray8(*image);
        const PageImage thumbnail = box_sample(*image, 7, 5);
        if (rgb.samples.size() != grey.samples.size() * 3) __builtin_trap();
        (void)thumbnail;
    }
    return 0;
}
