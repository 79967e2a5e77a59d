#pragma once
// Pages of printed text for the OCR tests and benchmarks: black DejaVu Sans on white, drawn
// with cairo, with the box of every word so tests can tell where the text layer must lie.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/page_image.h"

namespace vyk {

struct PrintedWord {
    std::string text;
    // The word's ink box, page-normalised (0 to 1, y downwards).
    float x = 0, y = 0, w = 0, h = 0;
};

struct TextPage {
    PageImage image;  // Gray8 or Rgb8
    std::vector<PrintedWord> words;
};

// A white page of width × height pixels with the lines printed from the top-left margin
// down, each line's words separated by blanks; font_pixels is the font size in pixels.
TextPage print_text_page(std::uint32_t width, std::uint32_t height,
                         const std::vector<std::string>& lines, double font_pixels,
                         bool colour = false);

}  // namespace vyk
