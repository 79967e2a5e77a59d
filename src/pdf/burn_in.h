#pragma once
#include <vector>

#include "annot/annotation.h"
#include "raster/page_image.h"

namespace vyk {

bool has_redaction(const std::vector<Annotation>& annotations);

// A new image: the page image with every Redaction rectangle blackened. A grey page stays
// Gray8; every other format comes back as Rgb8.
PageImage burn_in_redactions(const PageImage& image, const std::vector<Annotation>& annotations);

}  // namespace vyk
