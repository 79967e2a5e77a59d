#pragma once
#include "annot/annotation.h"

namespace vyk {

// The rectangle spanned by an annotation's first two points, as redactions, rectangles and
// ellipses use it: one point counts twice, none gives (0, 0) twice. A NaN coordinate yields
// to the other corner's.
struct Corners {
    float minx = 0, miny = 0, maxx = 0, maxy = 0;
};

Corners annotation_corners(const Annotation& annotation);

}  // namespace vyk
