/*
 * Draws a synthetic page in one pass and keeps it for later callers. Noise and word widths share
 * one fixed-seed generator, so adding or dropping a draw changes all pixels after it.
 */
#include "bench_pages.h"

#include <random>

namespace {

PageImage make_page() {
    PageImage page;
    page.format = PixelFormat::Rgb8;
    page.width = 2480;
    page.height = 3508;
    page.samples.resize(page.byte_count());
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-6, 6);
    std::uniform_int_distribution<int> word(40, 260);
    for (std::uint32_t y = 0; y < page.height; ++y) {
        // Text lines of 40 px with 30 px gaps between 300 and 3200.
        const bool text_row = y > 300 && y < 3200 && (y - 300) % 70 < 40;
        std::uint32_t x = 200;
        std::uint32_t next_gap = 200 + std::uint32_t(word(random));
        for (std::uint32_t column = 0; column < page.width; ++column) {
            std::uint8_t* p = page.samples.data() + (std::size_t(y) * page.width + column) * 3;
            // Paper stays within 238 to 250 and ink within 24 to 36, so the byte casts need no
            // clamping.
            int value = 244 + noise(random);
            if (text_row && column >= 200 && column < 2280) {
                // Ink covers columns x up to but excluding next_gap: a first width of 100 inks 200
                // to 299, and the next word starts at 325.
                if (column >= next_gap) {
                    x = next_gap + 25;
                    next_gap = x + std::uint32_t(word(random));
                }
                if (column >= x && column < next_gap) value = 30 + noise(random);
            }
            const bool stamp = y > 3250 && y < 3450 && column > 1800 && column < 2200;
            p[0] = std::uint8_t(value);
            p[1] = std::uint8_t(stamp ? value / 3 : value);
            p[2] = std::uint8_t(stamp ? value / 2 : value);
        }
    }
    return page;
}

}  // namespace

const PageImage& scanned_a4_page() {
    // The first call pays for the drawing, so call it before timing starts.
    static const PageImage page = make_page();
    return page;
}
