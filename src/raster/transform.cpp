#include "raster/transform.h"

#include <algorithm>
#include <cstring>

#include "raster/parallel_rows.h"

namespace vyk {

namespace {

// The output is written row after row, in square tiles, so that the source rows read down a
// column stay in the cache while they are used; a plain column-by-column walk of a 300 dpi page
// misses the cache on every pixel.
constexpr std::uint32_t TILE = 64;

// Fills the output rows first_row … end_row. Output pixel (X, Y) comes from source pixel
// (Y, H − 1 − X) for a clockwise turn and (W − 1 − Y, X) for a counter-clockwise one.
template <std::size_t PixelBytes>
void rotate_rows(const PageImage& in, PageImage& out, bool clockwise, std::uint32_t first_row,
                 std::uint32_t end_row) {
    const std::uint32_t w = in.width, h = in.height;
    const auto src_row = std::ptrdiff_t(in.row_bytes());
    // Walking along an output row walks up (clockwise) or down a source column. Offsets, not
    // pointers, so that the step past the first source row is never formed as a pointer.
    const std::ptrdiff_t step = clockwise ? -src_row : src_row;
    const std::uint8_t* src = in.samples.data();
    for (std::uint32_t ty = first_row; ty < end_row; ty += TILE) {
        const std::uint32_t y_end = std::min(end_row, ty + TILE);
        for (std::uint32_t tx = 0; tx < h; tx += TILE) {
            const std::uint32_t x_end = std::min(h, tx + TILE);
            for (std::uint32_t y = ty; y < y_end; ++y) {
                const std::size_t src_x = clockwise ? y : w - 1 - y;
                const std::size_t src_y = clockwise ? h - 1 - tx : tx;
                auto offset = std::ptrdiff_t(src_y * in.row_bytes() + src_x * PixelBytes);
                std::uint8_t* d = out.samples.data() + y * out.row_bytes() + tx * PixelBytes;
                for (std::uint32_t x = tx; x < x_end; ++x) {
                    std::memcpy(d, src + offset, PixelBytes);
                    d += PixelBytes;
                    offset += step;
                }
            }
        }
    }
}

// A page is turned on all cores: the frame waits for it, and one core cannot move the pixels
// much faster than it reads, writes and fetches them once each.
template <std::size_t PixelBytes>
void rotate_pixels(const PageImage& in, PageImage& out, bool clockwise) {
    parallel_rows(out.height, 4 * TILE, [&](std::size_t begin, std::size_t end) {
        rotate_rows<PixelBytes>(in, out, clockwise, std::uint32_t(begin), std::uint32_t(end));
    });
}

}  // namespace

PageImage rotate_quarter(const PageImage& image, bool clockwise) {
    PageImage out;
    out.format = image.format;
    out.width = image.height;
    out.height = image.width;
    out.samples.resize(out.byte_count());
    switch (pixel_size(image.format)) {
        case 1:
            rotate_pixels<1>(image, out, clockwise);
            break;
        case 2:
            rotate_pixels<2>(image, out, clockwise);
            break;
        case 3:
            rotate_pixels<3>(image, out, clockwise);
            break;
        case 4:
            rotate_pixels<4>(image, out, clockwise);
            break;
        case 6:
            rotate_pixels<6>(image, out, clockwise);
            break;
        case 8:
            rotate_pixels<8>(image, out, clockwise);
            break;
        case 12:
            rotate_pixels<12>(image, out, clockwise);
            break;
        case 16:
            rotate_pixels<16>(image, out, clockwise);
            break;
    }
    return out;
}

PageImage crop(const PageImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width,
               std::uint32_t height) {
    x = std::min(x, image.width);
    y = std::min(y, image.height);
    PageImage out;
    out.format = image.format;
    out.width = std::min(width, image.width - x);
    out.height = std::min(height, image.height - y);
    out.samples.resize(out.byte_count());
    if (out.samples.empty()) return out;
    const std::size_t offset = std::size_t(x) * pixel_size(image.format);
    for (std::uint32_t row = 0; row < out.height; ++row) {
        std::memcpy(out.samples.data() + row * out.row_bytes(),
                    image.samples.data() + (y + row) * image.row_bytes() + offset, out.row_bytes());
    }
    return out;
}

}  // namespace vyk
