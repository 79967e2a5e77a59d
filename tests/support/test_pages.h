#pragma once
// Pages with known content for the straightening tests and benchmark: text-like lines of words
// on paper, optionally a sheet lying on a darker scanner background, the whole sheet turned by
// a known angle about the image centre. Rendered directly at the angle (2 × 2 samples per
// pixel, a little deterministic noise), so nothing of the code under test makes them.

#include <cstdint>

#include "raster/page_image.h"

namespace vyk {

enum class PageContent : std::uint8_t {
    Text,    // lines of words
    Blank,   // empty paper
    Rules,   // thin ruled lines across the sheet, like a form
    Stripes  // thick dark bars, most of the page dark
};

struct TestPage {
    std::uint32_t width = 1000;
    std::uint32_t height = 1414;
    float angle_deg = 0;  // the lines' direction, from the x axis towards the downward y axis
    PixelFormat format = PixelFormat::Rgb8;  // Gray8 or Rgb8
    float paper_edge = 0;  // the dark background around the sheet, a fraction of each side

    PageContent content = PageContent::Text;
    std::uint8_t paper = 244;
    std::uint8_t background = 58;
    float ink_strength = 1;  // below 1 for faint words: their difference from the paper shrinks
    std::uint32_t seed = 1;
};

PageImage render_test_page(const TestPage& page);

}  // namespace vyk
