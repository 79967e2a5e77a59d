#pragma once
// The built-in icon set: 28 numbered SVG drawings (9 and 24 share one), drawn white and tinted.

#include <cstddef>
#include <memory>
#include <string>

#include "toolkit/ui_context.h"

// A toolkit image: SVG bytes under a resource name, shown at an exact size with a tint.
struct IconImage {
    std::string resource_name;  // "bytes://icon{n}.svg"
    std::shared_ptr<const std::string> svg;
    float width_pt = 16;
    float height_pt = 16;
    Rgba8 tint;
};

inline constexpr std::size_t ICON_COUNT = 28;

IconImage icon_image(std::size_t n, Rgba8 tint);
