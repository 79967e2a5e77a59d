#pragma once
// A decoded raster in one of the ten pixel formats. Images are shared between the page list,
// save snapshots, straighten jobs and messages, and never changed once shared.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vyk {

enum class PixelFormat : std::uint32_t {
    Gray8 = 0,
    GrayAlpha8 = 1,
    Rgb8 = 2,
    Rgba8 = 3,
    Gray16 = 4,
    GrayAlpha16 = 5,
    Rgb16 = 6,
    Rgba16 = 7,
    Rgb32F = 8,
    Rgba32F = 9,
};

constexpr std::uint32_t channel_count(PixelFormat format) {
    switch (format) {
        case PixelFormat::Gray8:
        case PixelFormat::Gray16:
            return 1;
        case PixelFormat::GrayAlpha8:
        case PixelFormat::GrayAlpha16:
            return 2;
        case PixelFormat::Rgb8:
        case PixelFormat::Rgb16:
        case PixelFormat::Rgb32F:
            return 3;
        case PixelFormat::Rgba8:
        case PixelFormat::Rgba16:
        case PixelFormat::Rgba32F:
            return 4;
    }
    return 1;
}

// Bytes of one sample (one channel of one pixel).
constexpr std::uint32_t sample_size(PixelFormat format) {
    switch (format) {
        case PixelFormat::Gray8:
        case PixelFormat::GrayAlpha8:
        case PixelFormat::Rgb8:
        case PixelFormat::Rgba8:
            return 1;
        case PixelFormat::Gray16:
        case PixelFormat::GrayAlpha16:
        case PixelFormat::Rgb16:
        case PixelFormat::Rgba16:
            return 2;
        case PixelFormat::Rgb32F:
        case PixelFormat::Rgba32F:
            return 4;
    }
    return 1;
}

constexpr std::uint32_t pixel_size(PixelFormat format) {
    return channel_count(format) * sample_size(format);
}

struct PageImage {
    PixelFormat format = PixelFormat::Gray8;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // width × height × channels samples, rows top to bottom, channels of a pixel together;
    // 16-bit and float samples in the machine's byte order.
    std::vector<std::uint8_t> samples;

    std::size_t row_bytes() const { return std::size_t(width) * pixel_size(format); }
    std::size_t byte_count() const { return row_bytes() * height; }
};

using SharedImage = std::shared_ptr<const PageImage>;

}  // namespace vyk
