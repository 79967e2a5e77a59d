#pragma once
// Measuring annotations and finding the one under the pointer. Pure functions of the
// annotation records; a is the page aspect, height / width.

#include <cstddef>
#include <optional>
#include <vector>

#include "annot/annotation.h"
#include "annot/page.h"

namespace vyk {

struct AnnotationBounds {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    bool operator==(const AnnotationBounds&) const = default;
};

// Every point and the width are finite numbers; only a corrupt annotation holds another.
bool finite_annotation(const Annotation& annotation);

// The box around an annotation in page-normalised coordinates, strokes grown by half their
// width; an arrow's head is not part of it.
AnnotationBounds annotation_bounds(const Annotation& annotation, float aspect);

// The index, in the current page's list, of the topmost annotation under the pointer (screen
// coordinates) on the page drawn in the screen rectangle rect_min … rect_max; none when nothing
// is hit or current_page names no page.
std::optional<std::size_t> hit_test_annotations(Point rect_min, Point rect_max,
                                                std::size_t current_page, float aspect,
                                                const std::vector<Page>& pages, Point pointer);

}  // namespace vyk
