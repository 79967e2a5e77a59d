/*
 * Draws lines of text word by word on a white cairo surface and returns the pixels together with
 * the box of each word, so a test has both the picture and the expected positions. The background
 * is painted first, then x advances by word and the baseline by line, and image_of copies the
 * finished surface out. Without cairo a second print_text_page gives a white page of the same size
 * and format with no words. Lines are not wrapped: text beyond an edge is cut off while its box
 * still goes on the list.
 */
#include "text_page.h"

// The Windows build has no cairo; there the pages stay blank, and the tests that would read
// their text are skipped, since the Windows OCR engine is out of reach under Wine.
#if __has_include(<cairo.h>)
#define VYK_HAVE_CAIRO 1
#include <cairo.h>
#endif

#include <cstring>
#include <memory>
#include <sstream>

namespace vyk {

#ifdef VYK_HAVE_CAIRO
namespace {
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// cairo's RGB24 pixels are native-endian 0x00RRGGBB words.
PageImage image_of(cairo_surface_t* surface, bool colour) {
    // Completes pending drawing; cairo requires this before the pixel memory is read directly.
    cairo_surface_flush(surface);
    PageImage image;
    image.width = static_cast<std::uint32_t>(cairo_image_surface_get_width(surface));
    image.height = static_cast<std::uint32_t>(cairo_image_surface_get_height(surface));
    image.format = colour ? PixelFormat::Rgb8 : PixelFormat::Gray8;
    // byte_count depends on width, height and format, so those are set first.
    image.samples.resize(image.byte_count());
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = image.samples.data();
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            std::uint32_t pixel;
            // Rows start a stride apart, which may be more than width * 4. Copying the four bytes
            // gives the native word whatever the alignment.
            std::memcpy(&pixel, data + std::size_t(y) * stride + x * 4, 4);
            // Narrowing to eight bits drops the higher channels: 0x00112233 gives 0x11, 0x22 and
            // 0x33.
            std::uint8_t r = pixel >> 16, g = pixel >> 8, b = pixel;
            if (colour) {
                *out++ = r, *out++ = g, *out++ = b;
            } else {
                *out++ = g;  // black on white: every channel alike
            }
        }
    }
    return image;
}
}  // namespace

TextPage print_text_page(std::uint32_t width, std::uint32_t height,
                         const std::vector<std::string>& lines, double font_pixels, bool colour) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width), int(height)),
                    cairo_surface_destroy);
    Context cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), font_pixels);

    TextPage page;
    cairo_text_extents_t blank;
    cairo_text_extents(cr.get(), " ", &blank);
    double margin = width * 0.08;
    // cairo places text by its baseline, so the first line sits one font size below the margin:
    // 700 pixels wide at size 40 gives 56 + 40 = 96.
    double baseline = margin + font_pixels;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        double x = margin;
        // Splitting at whitespace turns several blanks into one; an empty line prints nothing but
        // still moves the baseline.
        for (std::string word; words >> word;) {
            cairo_text_extents_t extents;
            cairo_text_extents(cr.get(), word.c_str(), &extents);
            cairo_move_to(cr.get(), x, baseline);
            cairo_show_text(cr.get(), word.c_str());
            page.words.push_back({word, float((x + extents.x_bearing) / width),
                                  float((baseline + extents.y_bearing) / height),
                                  float(extents.width / width), float(extents.height / height)});
            x += extents.x_advance + blank.x_advance;
        }
        baseline += font_pixels * 1.6;
    }
    page.image = image_of(surface.get(), colour);
    return page;
}
#else
TextPage print_text_page(std::uint32_t width, std::uint32_t height, const std::vector<std::string>&,
                         double, bool colour) {
    TextPage page;
    page.image.format = colour ? PixelFormat::Rgb8 : PixelFormat::Gray8;
    page.image.width = width;
    page.image.height = height;
    // Full value in each sample is white in both formats.
    page.image.samples.assign(page.image.byte_count(), 255);
    return page;
}
#endif

}  // namespace vyk
