/*
 * Sorts each axis on its own, so points (5, 1) and (2, 8) span 2, 1 to 5, 8.
 */
#include "pdf/corners.h"

#include <cmath>

namespace vyk {

Corners annotation_corners(const Annotation& annotation) {
    const auto& points = annotation.points;
    Point a = points.empty() ? Point{} : points[0];
    Point b = points.size() < 2 ? a : points[1];
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
}

}  // namespace vyk
