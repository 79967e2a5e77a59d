#pragma once
#include <cstdint>

#include "pdf/pdf_format.h"

namespace vyk {

// One page ready to be written: its JPEG image and its content after the image placement.
struct PreparedPage {
    Bytes jpeg;
    Bytes content;
    std::uint32_t width = 0;  // pixels
    std::uint32_t height = 0;
    float dpi = 0;
    bool gray = false;  // one channel: /DeviceGray, else /DeviceRGB
};

struct PageSizePoints {
    float width;
    float height;
};

// The page in points: pixels ÷ resolution × 72, a resolution below 1 (or not a number) taken
// as 1.
PageSizePoints page_size_points(std::uint32_t width, std::uint32_t height, float dpi);

}  // namespace vyk
