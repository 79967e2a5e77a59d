#pragma once
#include <vector>

#include "annot/annotation.h"
#include "raster/page_image.h"

namespace vyk {

// The snapshot of one page that a save works on: the page's own image (shared, never
// changed) and a copy of its annotations, so editing may go on while the file is written.
struct JobPage {
    SharedImage image;
    float dpi = 0;
    std::vector<Annotation> annotations;
};

}  // namespace vyk
