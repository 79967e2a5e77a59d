/*
 * Looks an SVG text up among the built-in icons and, on a match, cuts that icon out of an embedded
 * PNG sheet, fits it to the shorter requested side, whitens it and centres it on a transparent
 * canvas. The icon's number is both its index in the icon set and its cell in the sheet, so the
 * two must keep the same order. Decoded sheets are shared between calls through a cache under a
 * mutex.
 */
#include "toolkit/windows/prerendered_icons.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <span>

#include "raster/codecs.h"
#include "raster/convert.h"
#include "raster/resize.h"
#include "raster/transform.h"
#include "ui_port/icons.h"

namespace vyk {

// The sheets of the build: all 28 icons side by side, icon n at x = n × size.
#define VYK_ICON_SHEET(size)                             \
    extern const std::uint8_t icon_sheet_##size##_png[]; \
    extern const std::size_t icon_sheet_##size##_png_size;
VYK_ICON_SHEET(16)
VYK_ICON_SHEET(20)
VYK_ICON_SHEET(24)
VYK_ICON_SHEET(28)
VYK_ICON_SHEET(32)
VYK_ICON_SHEET(40)
VYK_ICON_SHEET(48)
#undef VYK_ICON_SHEET

namespace {

struct Sheet {
    std::uint32_t size;
    std::span<const std::uint8_t> png;
};

#define VYK_SHEET(size)                                           \
    Sheet {                                                       \
        size, {                                                   \
            icon_sheet_##size##_png, icon_sheet_##size##_png_size \
        }                                                         \
    }
// Must stay in ascending order: the lookup takes the first sheet that is large enough and falls
// back to the last one.
const std::array<Sheet, 7> SHEETS = {VYK_SHEET(16), VYK_SHEET(20), VYK_SHEET(24), VYK_SHEET(28),
                                     VYK_SHEET(32), VYK_SHEET(40), VYK_SHEET(48)};
#undef VYK_SHEET

// Compares the whole text, so an SVG that differs from the built-in one by a single byte is not
// found.
std::optional<std::size_t> icon_number(std::string_view svg) {
    for (std::size_t n = 0; n < ICON_COUNT; ++n)
        if (*icon_image(n, {}).svg == svg) return n;
    return std::nullopt;
}

// The smallest sheet at least `size` tall, else the largest: scaling down keeps it sharp.
const Sheet& sheet_for(std::uint32_t size) {
    // A size of 22 takes the 24 sheet and is scaled down; 60 exceeds them all, takes the 48 sheet
    // and is scaled up.
    for (const Sheet& sheet : SHEETS)
        if (sheet.size >= size) return sheet;
    return SHEETS.back();
}

// Decoded once per sheet and kept, as each drawing is looked up once per size anyway.
const PageImage* decoded(const Sheet& sheet) {
    static std::mutex mutex;
    static std::map<std::uint32_t, PageImage> sheets;
    std::lock_guard lock(mutex);
    // The returned pointer stays valid after the lock is released: map entries do not move when
    // others are added, and none is erased or changed here.
    if (auto found = sheets.find(sheet.size); found != sheets.end()) return &found->second;
    auto image = decode_image(sheet.png, "icons.png");
    // A failed decoding is not remembered, so the next call tries again.
    if (!image) return nullptr;
    return &sheets.emplace(sheet.size, to_rgba8(*image)).first->second;
}

// The drawings have no colour of their own and come out black; the icon set's are white.
void make_white(PageImage& rgba) {
    // Alpha, the fourth byte, carries the shape and stays as it is.
    for (std::size_t i = 0; i < rgba.samples.size(); i += 4)
        rgba.samples[i] = rgba.samples[i + 1] = rgba.samples[i + 2] = 255;
}

// The square must not exceed the canvas on either side, or the unsigned margins below wrap around.
// The caller ensures this by sizing it to the shorter side: for 24 × 17 the square is 17, with
// left 3 and top 0.
PageImage centred(const PageImage& square, std::uint32_t width, std::uint32_t height) {
    if (square.width == width && square.height == height) return square;
    PageImage canvas{PixelFormat::Rgba8, width, height,
                     std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
    const std::uint32_t left = (width - square.width) / 2, top = (height - square.height) / 2;
    for (std::uint32_t y = 0; y < square.height; ++y)
        std::copy_n(&square.samples[std::size_t(y) * square.width * 4], square.width * 4,
                    &canvas.samples[(std::size_t(top + y) * width + left) * 4]);
    return canvas;
}

}  // namespace

std::optional<PageImage> prerendered_icon(std::string_view svg, std::uint32_t width,
                                          std::uint32_t height) {
    const auto n = icon_number(svg);
    const std::uint32_t size = std::min(width, height);
    if (!n || size == 0) return std::nullopt;
    const Sheet& sheet = sheet_for(size);
    const PageImage* pixels = decoded(sheet);
    if (!pixels) return std::nullopt;
    // Icon 3 in the 24 sheet starts at x = 72.
    PageImage icon = crop(*pixels, std::uint32_t(*n) * sheet.size, 0, sheet.size, sheet.size);
    if (icon.width != size) icon = resize_triangle(icon, size, size);
    make_white(icon);
    return centred(icon, width, height);
}

}  // namespace vyk
