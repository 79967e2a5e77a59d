#pragma once
// Annotations on screen: the page canvas paints a page's list over its image and once more the
// one being drawn; the thumbnail strip paints each page's list over its thumbnail.

#include <imgui.h>

#include <span>

#include "annot/annotation.h"

namespace vyk {

// Draws `annotations` in list order (later ones on top) onto the page shown in the screen
// rectangle rect_min … rect_max, within the painter's clip rectangle. Changes nothing; an
// annotation holding a number that is not finite (only a corrupt one can) is skipped.
void paint_annotations(ImDrawList& painter, ImVec2 rect_min, ImVec2 rect_max,
                       std::span<const Annotation> annotations);

}  // namespace vyk
