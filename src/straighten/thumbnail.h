#pragma once
// The thumbnail texture "thumb" that the strip shows for each page.

#include <cstdint>

#include "raster/page_image.h"
#include "ui_port/ui_context.h"

namespace vyk {

// The largest side of every thumbnail, in pixels.
inline constexpr double THUMBNAIL_SIDE = 260.0;

struct ThumbnailSize {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    bool operator==(const ThumbnailSize&) const = default;
};

// The image fitted into 260 × 260 with its aspect kept, small images enlarged; each side at
// least 1.
ThumbnailSize thumbnail_size(std::uint32_t width, std::uint32_t height);

// The thumbnail's pixels: the image box-sampled to its thumbnail size, as 8-bit RGB. Pure, so
// it may be made on any thread.
PageImage thumbnail_pixels(const PageImage& image);

// Loads the thumbnail's pixels as the texture "thumb" (opaque). User-interface thread only;
// never fails.
UiTexture load_thumbnail(const UiContext& ui, const PageImage& pixels);

// Both in one: the thumbnail of the image as the texture "thumb".
UiTexture make_thumbnail(const UiContext& ui, const PageImage& image);

}  // namespace vyk
