#pragma once
// The built-in icon set: 28 numbered SVG drawings (9 and 24 share one), drawn white and tinted.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "ui_port/ui_context.h"

namespace vyk {

// A toolkit image: SVG bytes under a resource name, shown at an exact size with a tint.
struct IconImage {
    std::string resource_name;  // "bytes://icon{n}.svg"
    std::shared_ptr<const std::string> svg;
    float width_pt = 16;
    float height_pt = 16;
    Rgba8 tint;
};

inline constexpr std::size_t ICON_COUNT = 28;

using WhiteIcons = std::array<std::shared_ptr<const std::string>, ICON_COUNT>;

// Icon n (0 to 27) at 16 × 16 points in the tint colour. Copies no SVG text: the white set is
// built by the first call and shared from then on.
IconImage icon_image(std::size_t n, Rgba8 tint);

// The 28 drawings with a white fill on their root element, so that a tint multiplied into
// them is exactly the colour drawn.
WhiteIcons build_white_icons();

}  // namespace vyk
