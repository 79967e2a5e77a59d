/*
 * Paints redactions into the pixels themselves, so the covered content is gone from the returned
 * image. Each rectangle goes from page-normalised corners to whole pixels clipped to the image,
 * then its rows are zeroed in a copy.
 */
#include "pdf/burn_in.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "pdf/corners.h"
#include "raster/convert.h"

namespace vyk {

namespace {
// Float to unsigned with saturation: negative and NaN give 0.
std::uint32_t saturate_u32(float value) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(value > 0)) return 0;
    if (value >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(value);
}

struct PixelRect {
    std::uint32_t x0, y0, x1, y1;  // x1 and y1 excluded
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

PixelRect pixel_rect(const Annotation& redaction, std::uint32_t width, std::uint32_t height) {
    Corners c = annotation_corners(redaction);
    float w = float(width), h = float(height);
    return {saturate_u32(std::floor(w * c.minx)), saturate_u32(std::floor(h * c.miny)),
            std::min(width, saturate_u32(std::ceil(c.maxx * w))),
            std::min(height, saturate_u32(std::ceil(c.maxy * h)))};
}

void blacken(PageImage& image, PixelRect r) {
    std::size_t pixel = pixel_size(image.format);
    for (std::uint32_t y = r.y0; y < r.y1; ++y) {
        std::uint8_t* row = image.samples.data() + y * image.row_bytes();
        std::memset(row + r.x0 * pixel, 0, (r.x1 - r.x0) * pixel);
    }
}
}  // namespace

bool has_redaction(const std::vector<Annotation>& annotations) {
    return std::any_of(annotations.begin(), annotations.end(),
                       [](const Annotation& a) { return a.kind == AnnotationKind::Redaction; });
}

PageImage burn_in_redactions(const PageImage& image, const std::vector<Annotation>& annotations) {
    // Black is plain zero bytes only in grey or RGB; a page in any other format becomes RGB.
    bool keeps_format = image.format == PixelFormat::Gray8 || image.format == PixelFormat::Rgb8;
    // Without any redaction the image keeps its format, whatever it is.
    PageImage result = keeps_format || !has_redaction(annotations) ? image : to_rgb8(image);
    for (const Annotation& a : annotations) {
        if (a.kind != AnnotationKind::Redaction) continue;
        PixelRect rect = pixel_rect(a, result.width, result.height);
        // Empty rectangles must be skipped, because the unsigned x1 - x0 in blacken would wrap
        // around.
        if (!rect.empty()) blacken(result, rect);
    }
    return result;
}

}  // namespace vyk
