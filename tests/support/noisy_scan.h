#pragma once
// Synthetic scans the way a flatbed delivers them, for the tests and the benchmarks: an A4 sheet of
// printed German text at 300 dpi, with sensor noise, optionally turned on the bed and with a border
// of dark scanner bed around it, optionally with a dark photo low on the page. The benchmark pages
// that are noise-free compress and threshold far better than real scans do; these are the pages
// where that difference shows.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/page_image.h"

namespace vyk {

struct ScanLook {
    std::uint32_t width = 2480;  // A4 at 300 dpi
    std::uint32_t height = 3508;
    bool colour = true;    // Rgb8 with a tinted paper and blue lines, else Gray8
    float angle_deg = 0;   // the lines' direction, from the x axis towards the downward y axis
    std::uint8_t bed = 0;  // grey of the scanner bed around the sheet; 0 for no bed
    std::uint32_t bed_width = 60;  // pixels of bed on every side of the scan
    // The whole sheet lies turned on the bed, which shows in wedges beside its edges (and its
    // corners may leave the scan); otherwise the bed is a straight frame and only the print is
    // turned. Without cairo the bed is always a straight frame.
    bool sheet_turned = false;
    bool dark_block = false;   // a dense dark photo across the text, 56 … 67 % down the sheet
    float noise = 4;           // standard deviation of the sensor noise, in grey levels
    std::uint32_t lines = 40;  // lines of text, from the top margin down
    std::uint32_t seed = 1;
};

// The lines of text printed on page `page` of a document (each page starts at another line).
std::vector<std::string> letter_lines(std::size_t page, std::size_t count = 40);

PageImage noisy_scan(const ScanLook& look, std::size_t page = 0);

}  // namespace vyk
