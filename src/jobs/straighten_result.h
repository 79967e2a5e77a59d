/*
 * Carries a straightened image with the source size, rotation and crop needed to map source
 * positions onto it.
 */
#pragma once
#include "raster/page_image.h"

namespace vyk {

struct StraightenResult {
    PageImage image;
    float source_width = 0;
    float source_height = 0;
    float angle_rad = 0;
    float crop_x = 0;
    float crop_y = 0;
    float crop_width = 0;
    float crop_height = 0;
    float angle_deg = 0;
    bool cropped = false;
};

}  // namespace vyk
