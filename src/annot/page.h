#pragma once
#include <optional>
#include <vector>

#include "annot/annotation.h"
#include "raster/page_image.h"
#include "ui_port/ui_context.h"

namespace vyk {

// One page of the document.
struct Page {
    UiTexture thumbnail;                    // "thumb", always present once the page is made
    std::optional<UiTexture> view_texture;  // "page", made lazily by the page view
    std::vector<Annotation> annotations;    // drawing order
    SharedImage image;
    float dpi = 0;
    bool selected = false;
};

}  // namespace vyk
