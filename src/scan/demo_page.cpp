#include "scan/demo_page.h"

#include <algorithm>
#include <array>

#include "raster/convert.h"

namespace vyk {

// All arithmetic is done in 32-bit floats, one operation after the other, so that every
// platform paints the very same pixels.

namespace {
using Rgb = DemoColor;

constexpr int TEXT_LINES = 26;

std::uint32_t trunc_to_u32(float value) {
    return value > 0.0f ? std::uint32_t(value) : 0;
}

struct Canvas {
    PageImage image;

    // Fractions of the page: columns from fx0 × W up to fx1 × W, rows likewise, both ends
    // clipped to the page.
    void fill(float fx0, float fx1, float fy0, float fy1, Rgb color) {
        float width = float(image.width);
        float height = float(image.height);
        std::uint32_t x0 = trunc_to_u32(fx0 * width);
        std::uint32_t x1 = std::min(trunc_to_u32(fx1 * width), image.width);
        std::uint32_t y0 = trunc_to_u32(fy0 * height);
        std::uint32_t y1 = std::min(trunc_to_u32(fy1 * height), image.height);
        for (std::uint32_t y = y0; y < y1; ++y) {
            std::uint8_t* row = image.samples.data() + std::size_t(y) * image.row_bytes();
            for (std::uint32_t x = x0; x < x1; ++x)
                std::copy(color.begin(), color.end(), row + 3 * x);
        }
    }
};

Canvas blank_page(std::uint32_t width, std::uint32_t height) {
    Canvas canvas;
    canvas.image.format = PixelFormat::Rgb8;
    canvas.image.width = width;
    canvas.image.height = height;
    canvas.image.samples.resize(canvas.image.byte_count());
    for (std::size_t i = 0; i < canvas.image.samples.size(); i += 3) {
        std::copy(DEMO_PAPER.begin(), DEMO_PAPER.end(),
                  canvas.image.samples.begin() + std::ptrdiff_t(i));
    }
    return canvas;
}

// The right edge of text line `line`, as a fraction of the page width.
float text_line_end(std::uint32_t seed, std::uint32_t line) {
    std::uint32_t k = (37u * line + seed) % 23u;
    float length = float(k) * -0.006f + 0.8f;
    if (line % 9 == 8) length = length * 0.4f;
    return length + 0.1f;
}
}  // namespace

ScannedPage make_demo_page(std::uint64_t page_number, std::uint32_t dpi, bool gray) {
    float resolution = float(std::clamp<std::uint32_t>(dpi, 100, 150));
    Canvas canvas = blank_page(trunc_to_u32(8.27f * resolution), trunc_to_u32(11.69f * resolution));

    canvas.fill(0.10f, 0.32f, 0.07f, 0.105f, DEMO_TITLE);
    canvas.fill(0.62f, 0.90f, 0.07f, 0.078f, DEMO_HEADER);
    canvas.fill(0.62f, 0.84f, 0.09f, 0.098f, DEMO_HEADER);
    canvas.fill(0.10f, 0.55f, 0.20f, 0.212f, DEMO_HEADER);
    std::uint32_t seed = std::uint32_t(page_number) * 7919u;
    for (std::uint32_t line = 0; line < TEXT_LINES; ++line) {
        float top = float(line) * 0.027f + 0.27f;
        canvas.fill(0.10f, text_line_end(seed, line), top, top + 0.009f, DEMO_TEXT);
    }
    canvas.fill(0.46f, 0.54f, 0.955f, 0.963f, DEMO_HEADER);

    ScannedPage page;
    page.image = gray ? to_gray8(canvas.image) : std::move(canvas.image);
    page.dpi = resolution;
    return page;
}

}  // namespace vyk
