/*
 * Turns images into 8-bit RGB, RGBA or grey by passing each pixel through one common form, Pixel8.
 * for_each_pixel picks the sample type and channel count once per image, read_pixel loads and
 * narrows the samples, and a small lambda from the public function stores the result in a new
 * image made by blank_like. An image already in the wanted format is returned as a copy.
 */
#include "raster/convert.h"

#include <cmath>
#include <cstring>

#include "raster/sample_access.h"

namespace vyk {

namespace {

std::uint8_t to8(std::uint8_t v) {
    return v;
}
// 257 is 65535 / 255, and adding 128 rounds to nearest: 128 gives 256 / 257 = 0, 129 gives 1 and
// 65535 gives 255.
std::uint8_t to8(std::uint16_t v) {
    return static_cast<std::uint8_t>((v + 128u) / 257u);
}
std::uint8_t to8(float v) {
    if (!(v > 0.0f)) return 0;  // also not-a-number
    // Handled before lround, which has no defined result for infinity. Below 1, 0.5 gives 127.5,
    // rounded to 128.
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

// to_rgba8 copies this struct as four raw bytes, so the fields must stay in this order without
// padding.
struct Pixel8 {
    std::uint8_t r, g, b, a;
};

// Grey is repeated in all three colours, so to_gray8 later gives back the same value.
template <typename Sample, std::uint32_t Channels>
Pixel8 read_pixel(const std::uint8_t* p) {
    const auto at = [p](std::size_t c) { return to8(load_sample<Sample>(p + c * sizeof(Sample))); };
    if constexpr (Channels == 1) {
        const std::uint8_t g = at(0);
        return {g, g, g, 255};
    } else if constexpr (Channels == 2) {
        const std::uint8_t g = at(0);
        return {g, g, g, at(1)};
    } else if constexpr (Channels == 3) {
        return {at(0), at(1), at(2), 255};
    } else {
        return {at(0), at(1), at(2), at(3)};
    }
}

// Pixels are read as one packed run, with no padding between rows.
template <typename Sample, std::uint32_t Channels, typename Write>
void convert_pixels(const PageImage& image, Write write) {
    const std::size_t pixels = std::size_t(image.width) * image.height;
    const std::uint8_t* samples = image.samples.data();
    constexpr std::size_t PIXEL_BYTES = sizeof(Sample) * Channels;
    for (std::size_t i = 0; i < pixels; ++i) {
        write(i, read_pixel<Sample, Channels>(samples + i * PIXEL_BYTES));
    }
}

// Calls write(pixel index, Pixel8) for every pixel, the format dispatched once.
template <typename Write>
void for_each_pixel(const PageImage& image, Write write) {
    // A format missing from this switch would leave the target blank, so a new PixelFormat needs a
    // case here.
    switch (image.format) {
        case PixelFormat::Gray8:
            return convert_pixels<std::uint8_t, 1>(image, write);
        case PixelFormat::GrayAlpha8:
            return convert_pixels<std::uint8_t, 2>(image, write);
        case PixelFormat::Rgb8:
            return convert_pixels<std::uint8_t, 3>(image, write);
        case PixelFormat::Rgba8:
            return convert_pixels<std::uint8_t, 4>(image, write);
        case PixelFormat::Gray16:
            return convert_pixels<std::uint16_t, 1>(image, write);
        case PixelFormat::GrayAlpha16:
            return convert_pixels<std::uint16_t, 2>(image, write);
        case PixelFormat::Rgb16:
            return convert_pixels<std::uint16_t, 3>(image, write);
        case PixelFormat::Rgba16:
            return convert_pixels<std::uint16_t, 4>(image, write);
        case PixelFormat::Rgb32F:
            return convert_pixels<float, 3>(image, write);
        case PixelFormat::Rgba32F:
            return convert_pixels<float, 4>(image, write);
    }
}

PageImage blank_like(const PageImage& image, PixelFormat format) {
    PageImage out;
    out.format = format;
    out.width = image.width;
    out.height = image.height;
    out.samples.resize(out.byte_count());
    return out;
}

}  // namespace

// Colour is not multiplied by the dropped alpha: a fully transparent red pixel becomes plain red.
PageImage to_rgb8(const PageImage& image) {
    if (image.format == PixelFormat::Rgb8) return image;
    PageImage out = blank_like(image, PixelFormat::Rgb8);
    std::uint8_t* dst = out.samples.data();
    for_each_pixel(image, [dst](std::size_t i, Pixel8 p) {
        dst[i * 3 + 0] = p.r;
        dst[i * 3 + 1] = p.g;
        dst[i * 3 + 2] = p.b;
    });
    return out;
}

PageImage to_rgba8(const PageImage& image) {
    if (image.format == PixelFormat::Rgba8) return image;
    PageImage out = blank_like(image, PixelFormat::Rgba8);
    std::uint8_t* dst = out.samples.data();
    for_each_pixel(image, [dst](std::size_t i, Pixel8 p) { std::memcpy(dst + i * 4, &p, 4); });
    return out;
}

PageImage to_gray8(const PageImage& image) {
    if (image.format == PixelFormat::Gray8) return image;
    PageImage out = blank_like(image, PixelFormat::Gray8);
    std::uint8_t* dst = out.samples.data();
    // The weights sum to 65536, so a grey pixel keeps its value exactly.
    for_each_pixel(image, [dst](std::size_t i, Pixel8 p) {
        // The added 32768 is half of 65536 and makes the shift round. Pure red 255 gives (4996725
        // + 32768) >> 16 = 76, and the largest sum, 16744448 for white, fits 32 bits.
        dst[i] =
            static_cast<std::uint8_t>((19595u * p.r + 38470u * p.g + 7471u * p.b + 32768u) >> 16);
    });
    return out;
}

}  // namespace vyk
