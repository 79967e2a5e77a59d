#include "raster/transform.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Pixels are moved in square tiles so that both the rows read and the rows written stay in
// the cache: a plain column-by-column walk of a 300 dpi page misses it on every pixel.
constexpr std::uint32_t TILE = 64;

template <std::size_t PixelBytes>
void rotate_pixels(const PageImage& in, PageImage& out, bool clockwise) {
    using Pixel = std::array<std::uint8_t, PixelBytes>;
    const std::uint32_t w = in.width, h = in.height;
    const std::uint8_t* src = in.samples.data();
    std::uint8_t* dst = out.samples.data();
    const std::size_t src_row = in.row_bytes(), dst_row = out.row_bytes();
    for (std::uint32_t ty = 0; ty < h; ty += TILE) {
        const std::uint32_t y_end = std::min(h, ty + TILE);
        for (std::uint32_t tx = 0; tx < w; tx += TILE) {
            const std::uint32_t x_end = std::min(w, tx + TILE);
            for (std::uint32_t y = ty; y < y_end; ++y) {
                const std::uint8_t* row = src + y * src_row;
                // clockwise: (x, y) → column h − 1 − y, row x; counter-clockwise: column y,
                // row w − 1 − x.
                const std::size_t column = clockwise ? h - 1 - y : y;
                for (std::uint32_t x = tx; x < x_end; ++x) {
                    const std::size_t dst_y = clockwise ? x : w - 1 - x;
                    std::memcpy(dst + dst_y * dst_row + column * PixelBytes,
                                row + std::size_t(x) * PixelBytes, sizeof(Pixel));
                }
            }
        }
    }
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
