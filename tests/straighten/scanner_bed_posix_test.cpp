// Straightening printed text that lies turned on the scanner, with a border of dark scanner bed
// along the scan's edges. The bed is darker than the paper, so it falls into the ink's class;
// its straight borders must not hold the search at 0°. Printed with cairo, which the Windows
// build lacks.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "straighten/straighten.h"
#include "support/noisy_scan.h"

namespace vyk {

namespace {

struct BedCase {
    float angle_deg;
    std::uint8_t bed;
    bool colour;
};

void PrintTo(const BedCase& c, std::ostream* out) {
    *out << c.angle_deg << "° " << (c.colour ? "colour" : "grey") << ", bed " << int(c.bed);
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
                                       .bed_width = 30});
    const auto result = straighten_page(page);
    ASSERT_TRUE(result);
    EXPECT_NE(result->angle_rad, 0.0f);
    EXPECT_NEAR(-result->angle_deg, c.angle_deg, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Pages, ScannerBed,
                         testing::Values(BedCase{8.4f, 60, false}, BedCase{9.0f, 90, true},
                                         BedCase{-8.1f, 128, false}, BedCase{3.0f, 60, true},
                                         BedCase{8.4f, 0, true}));

}  // namespace

}  // namespace vyk
