/*
 * Renders each page in memory, encodes it as PNG and hands the bytes to write_file.
 */
#include "journey_pictures.h"

#include "../ocr/text_page.h"
#include "support/image_files.h"
#include "support/test_pages.h"

namespace vyk {

void write_crooked_page(const std::filesystem::path& path) {
    TestPage page;
    // 827 × 1169 pixels are A4 at 100 dpi: 210 mm is 8.27 inches.
    page.width = 827;
    page.height = 1169;
    page.angle_deg = CROOKED_DEGREES;
    write_file(path, make_png(render_test_page(page)));
}

void write_printed_page(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    write_file(path, make_png(print_text_page(1240, 1754, lines, 40).image));
}

}  // namespace vyk
