// Temporary stand-ins for parts landing from other branches; removed when they are merged.
#include <cstring>

#include "main/app.h"
#include "main/page_list.h"
#include "raster/convert.h"
#include "straighten/thumbnail.h"

// The new page goes to the end and becomes both the current page and the only selected one, since
// the others are deselected first.
void append_page(App& app, const UiContext& ui, ScannedPage scanned) {
    for (Page& page : app.pages)
        page.selected = false;
    Page page;
    // Must run before the next line, which moves the pixels out of `scanned.image`.
    page.thumbnail = make_thumbnail(ui, scanned.image);
    page.image = std::make_shared<const PageImage>(std::move(scanned.image));
    page.dpi = scanned.dpi;
    page.selected = true;
    app.pages.push_back(std::move(page));
    app.current_page = app.pages.size() - 1;
    app.modified = true;
}

// Hands the whole image over in RGB8 at its full size; nothing is scaled down here.
UiTexture make_thumbnail(const UiContext& ui, const PageImage& image) {
    return ui.load_texture("thumb", to_rgb8(image));
}

namespace {
// One sample on the scale 0 to 255, whatever its stored width. `index` counts samples, not bytes,
// and memcpy reads the wider ones without relying on alignment.
float sample(const PageImage& image, std::size_t index) {
    switch (sample_size(image.format)) {
        case 1:
            return image.samples[index];
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, &image.samples[index * 2], 2);
            // 65535 / 257 = 255, so the full 16-bit range lands exactly on the 8-bit one.
            return v / 257.0f;
        }
        default: {
            float v;
            std::memcpy(&v, &image.samples[index * 4], 4);
            return v * 255.0f;
        }
    }
}
// Clamps before rounding to nearest: 254.6 gives 255, -3 gives 0.
std::uint8_t byte(float v) {
    return v < 0 ? 0 : v > 255 ? 255 : std::uint8_t(v + 0.5f);
}
}  // namespace

PageImage to_rgb8(const PageImage& image) {
    PageImage out{PixelFormat::Rgb8, image.width, image.height, {}};
    const std::size_t pixels = std::size_t(image.width) * image.height;
    const std::uint32_t ch = channel_count(image.format);
    out.samples.resize(pixels * 3);
    // With three or more channels the first three are copied and a fourth is dropped; with fewer,
    // the first channel fills red, green and blue.
    for (std::size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            out.samples[i * 3 + c] = byte(sample(image, i * ch + (ch >= 3 ? c : 0)));
    return out;
}

PageImage to_gray8(const PageImage& image) {
    PageImage rgb = to_rgb8(image);
    PageImage out{PixelFormat::Gray8, image.width, image.height, {}};
    const std::size_t pixels = std::size_t(image.width) * image.height;
    out.samples.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t r = rgb.samples[i * 3], g = rgb.samples[i * 3 + 1],
                            b = rgb.samples[i * 3 + 2];
        // The weights add up to 65536, so equal channels keep their value and white stays 255.
        // Adding 32768 rounds to nearest: pure red gives 5029493 >> 16 = 76.
        out.samples[i] = std::uint8_t((19595u * r + 38470u * g + 7471u * b + 32768u) >> 16);
    }
    return out;
}
