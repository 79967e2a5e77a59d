// Straightening printed text that lies turned on the scanner, with a border of dark scanner bed
// along the scan's edges or the whole sheet turned on the bed, and pages with a dark photo. The
// bed is darker than the paper, so it falls into the ink's class; neither its straight borders
// nor the wedges beside a turned sheet may hold the search at 0°. Printed with cairo, which the
// Windows build lacks.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "straighten/straighten.h"
#include "support/noisy_scan.h"

namespace vyk {

namespace {

struct BedCase {
    float angle_deg;
    std::uint8_t bed;
    bool colour;
    bool sheet_turned = false;
    std::uint32_t lines = 40;
};

void PrintTo(const BedCase& c, std::ostream* out) {
    *out << c.angle_deg << "° " << (c.colour ? "colour" : "grey") << ", bed " << int(c.bed)
         << (c.sheet_turned ? ", sheet turned on it" : "") << ", " << c.lines << " lines";
}

class ScannerBed : public testing::TestWithParam<BedCase> {};

TEST_P(ScannerBed, TurnedTextIsStraightenedAndTheBedLeftOut) {
    const BedCase c = GetParam();
    // A4 at 150 dpi: the bed is 30 px wide, as 60 px at 300 dpi.
    const PageImage page = noisy_scan({.width = 1240,
                                       .height = 1754,
                                       .colour = c.colour,
                                       .angle_deg = c.angle_deg,
                                       .bed = c.bed,
                                       .bed_width = c.sheet_turned ? 110u : 30u,
                                       .sheet_turned = c.sheet_turned,
                                       .lines = c.lines});
    const auto result = straighten_page(page);
    ASSERT_TRUE(result);
    EXPECT_NE(result->angle_rad, 0.0f);
    EXPECT_NEAR(-result->angle_deg, c.angle_deg, 0.1f);
}

// A turned sheet lies 110 px (at 150 dpi) inside the scan's edges while straight: a short letter
// on it leaves most of the dark points to the bed.
INSTANTIATE_TEST_SUITE_P(Pages, ScannerBed,
                         testing::Values(BedCase{8.4f, 60, false}, BedCase{9.0f, 90, true},
                                         BedCase{-8.1f, 128, false}, BedCase{3.0f, 60, true},
                                         BedCase{8.4f, 0, true}, BedCase{8.4f, 128, false, true, 8},
                                         BedCase{-9.0f, 60, true, true, 8},
                                         BedCase{-6.3f, 200, false, true, 40}));

// A dense dark photo across the text low on the page outweighs every line of text. Whichever way
// it is counted, it must not turn the page away from its lines.
TEST(DarkPhoto, PageIsStraightenedByItsLines) {
    struct Case {
        float angle_deg;
        bool colour;
        std::uint8_t bed;
    };
    for (const Case& c : {Case{3.6f, true, 0}, Case{-3.6f, false, 0}, Case{1.5f, true, 90}}) {
        SCOPED_TRACE(std::to_string(c.angle_deg) + "° " + (c.colour ? "colour" : "grey") +
                     ", bed " + std::to_string(c.bed));
        const auto result = straighten_page(noisy_scan({.width = 1240,
                                                        .height = 1754,
                                                        .colour = c.colour,
                                                        .angle_deg = c.angle_deg,
                                                        .bed = c.bed,
                                                        .bed_width = 90,
                                                        .sheet_turned = true,
                                                        .dark_block = true}));
        ASSERT_TRUE(result);
        EXPECT_NE(result->angle_rad, 0.0f);
        EXPECT_NEAR(-result->angle_deg, c.angle_deg, 0.2f);
    }
}

}  // namespace

}  // namespace vyk
