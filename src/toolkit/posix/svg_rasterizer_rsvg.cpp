/*
 * Parses SVG text with librsvg, draws it through cairo into an ARGB32 surface, and copies the
 * pixels out as straight-alpha RGBA. Library objects are held by unique_ptrs with their own
 * deleters, so every early return frees what was made before it. Failures come back as text in the
 * unexpected result.
 */
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "toolkit/svg_rasterizer.h"

namespace vyk {

namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Takes ownership of the error. The message is copied first because its text belongs to the GError
// being freed; a null error gives the fallback.
std::unexpected<std::string> take_message(GError* error, const char* fallback) {
    std::string message = error && error->message ? error->message : fallback;
    if (error) g_error_free(error);
    return std::unexpected(std::move(message));
}

// cairo keeps native-endian 0xAARRGGBB words with premultiplied colour.
PageImage unpremultiplied_rgba(cairo_surface_t* surface, std::uint32_t width,
                               std::uint32_t height) {
    PageImage image{PixelFormat::Rgba8, width, height, {}};
    image.samples.resize(image.byte_count());
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = image.samples.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are found by the stride in bytes, which cairo chooses and which may exceed four
        // times the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (std::uint32_t x = 0; x < width; ++x, out += 4) {
            const std::uint32_t argb = row[x];
            const std::uint32_t a = argb >> 24;
            // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128 gives (16320
            // + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
            auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a);
            };
            out[0] = straight((argb >> 16) & 0xff);
            out[1] = straight((argb >> 8) & 0xff);
            out[2] = straight(argb & 0xff);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}

}  // namespace

Result<PageImage> rasterize_svg(std::string_view svg, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::unexpected("empty image size");
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) return take_message(error, "unreadable SVG");

    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)));
    // On failure cairo returns a surface in an error state instead of null, so the status has to
    // be asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return std::unexpected(
            std::string(cairo_status_to_string(cairo_surface_status(surface.get()))));
    std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(surface.get()));

    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
        return take_message(error, "SVG could not be drawn");
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface.get());
    return unpremultiplied_rgba(surface.get(), width, height);
}

}  // namespace vyk
