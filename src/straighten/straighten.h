#pragma once
// Automatic straightening and cropping of one page image. Pure: the input is only read, nothing
// is kept between calls, and many calls may run at once on different threads.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "jobs/straighten_result.h"
#include "raster/page_image.h"

namespace vyk {

// The reduced 8-bit grey copy that every measurement is made on: its longer side is at most
// 900 px, and scale turns input pixels into preview pixels.
struct GreyPreview {
    std::vector<std::uint8_t> pixels;  // rows top to bottom, no padding
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float scale = 1.0f;
};

// A dark preview pixel taking part in the skew search: its column and row.
struct SkewPoint {
    float x = 0;
    float y = 0;
};

GreyPreview grey_preview(const PageImage& image);

// How sharply the points line up along parallel lines at angle_deg (degrees from the x axis
// towards the downward y axis): the sum of the squared counts of a projection profile of `bins`
// bins across a page of the given diagonal, the page's centre in the middle bin. Centred, every
// point of the page is counted at every angle, so no angle gains by taking in more of them.
double projection_score(std::span<const SkewPoint> points, float diagonal, std::uint32_t bins,
                        SkewPoint centre, float angle_deg);

// The skew search: 0°, then −10° … +10° in steps of 0.5°, then ±0.5° around the best in steps of
// 0.1°; an angle must score strictly higher than every earlier one, and the result must score
// at least 3 % higher than 0°, else it is 0.
float find_skew_angle(std::span<const SkewPoint> points, float diagonal, std::uint32_t bins,
                      SkewPoint centre);

// The page rotated so that its dominant lines lie level and/or cropped to the paper edge;
// absent when neither applies.
std::optional<StraightenResult> straighten_page(const PageImage& image);

}  // namespace vyk
