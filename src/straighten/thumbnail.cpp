#include "straighten/thumbnail.h"

#include <algorithm>
#include <cmath>

#include "raster/box_sample.h"
#include "raster/convert.h"

namespace vyk {

namespace {

// round(extent · ratio), halves away from zero, and at least 1; an image without pixels
// gives a product that is not a number, which also becomes 1.
std::uint32_t scaled_side(std::uint32_t extent, double ratio) {
    const double side = std::round(double(extent) * ratio);
    if (!(side >= 1.0)) return 1;
    return static_cast<std::uint32_t>(std::min(side, THUMBNAIL_SIDE));
}

}  // namespace

ThumbnailSize thumbnail_size(std::uint32_t width, std::uint32_t height) {
    const double by_width = THUMBNAIL_SIDE / width;
    const double by_height = THUMBNAIL_SIDE / height;
    const double ratio = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
    return {scaled_side(width, ratio), scaled_side(height, ratio)};
}

PageImage thumbnail_pixels(const PageImage& image) {
    const ThumbnailSize size = thumbnail_size(image.width, image.height);
    return to_rgb8(box_sample(image, size.width, size.height));
}

UiTexture load_thumbnail(const UiContext& ui, const PageImage& pixels) {
    return ui.load_texture("thumb", pixels);
}

UiTexture make_thumbnail(const UiContext& ui, const PageImage& image) {
    return load_thumbnail(ui, thumbnail_pixels(image));
}

}  // namespace vyk
