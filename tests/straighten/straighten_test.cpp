#include "straighten/straighten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "raster/convert.h"
#include "support/noisy_scan.h"
#include "support/test_pages.h"

namespace vyk {

namespace {

struct AngleCase {
    float angle_deg;
    PixelFormat format;
    float paper_edge;
};

constexpr float EDGE = 0.035f;  // a visible strip of scanner background on every side

std::string describe(const AngleCase& c) {
    return std::to_string(c.angle_deg) + "° " +
           (c.format == PixelFormat::Rgb8 ? "colour" : "grey") +
           (c.paper_edge > 0 ? " on background" : " full sheet");
}

std::uint8_t grey_at(const PageImage& image, std::uint32_t x, std::uint32_t y) {
    return image.samples[(std::size_t(y) * image.width + x) * channel_count(image.format)];
}

// A light page with a dark cross whose bars end `inset` pixels before the edges: the centre is
// dark, the border light.
PageImage cross_page(std::uint32_t size, std::uint32_t inset) {
    PageImage image{PixelFormat::Gray8, size, size, std::vector<std::uint8_t>(size * size, 235)};
    const std::uint32_t low = size * 35 / 100, high = size * 65 / 100;
    for (std::uint32_t y = inset; y < size - inset; ++y)
        for (std::uint32_t x = inset; x < size - inset; ++x)
            if ((x >= low && x < high) || (y >= low && y < high)) image.samples[y * size + x] = 40;
    return image;
}

// The median of the preview's outer three pixels on every side.
std::uint8_t border_median(const PageImage& page) {
    const GreyPreview p = grey_preview(page);
    std::vector<std::uint8_t> values;
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x)
            if (y < 3 || y >= p.height - 3 || x < 3 || x >= p.width - 3)
                values.push_back(p.pixels[y * p.width + x]);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

// The detected angle against the truth on pages of every kind the scanner delivers; a page that
// is already straight is never turned.
TEST(StraightenPage, FindsTheAngleOfRotatedPages) {
    const AngleCase cases[] = {
        {-9.0f, PixelFormat::Rgb8, 0},     {-7.3f, PixelFormat::Gray8, EDGE},
        {-5.55f, PixelFormat::Rgb8, EDGE}, {-3.0f, PixelFormat::Gray8, 0},
        {-1.26f, PixelFormat::Rgb8, 0},    {-0.45f, PixelFormat::Gray8, EDGE},
        {0.62f, PixelFormat::Rgb8, EDGE},  {1.9f, PixelFormat::Gray8, 0},
        {3.0f, PixelFormat::Rgb8, 0},      {4.44f, PixelFormat::Gray8, EDGE},
        {6.8f, PixelFormat::Rgb8, EDGE},   {8.17f, PixelFormat::Gray8, 0},
        {9.0f, PixelFormat::Rgb8, EDGE},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(describe(c));
        const auto result = straighten_page(render_test_page(
            {.angle_deg = c.angle_deg, .format = c.format, .paper_edge = c.paper_edge}));
        ASSERT_TRUE(result.has_value());
        EXPECT_NEAR(-result->angle_deg, c.angle_deg, 0.15f);
        EXPECT_FLOAT_EQ(result->angle_rad, -0.017453292f * -result->angle_deg);
        EXPECT_EQ(result->image.format, PixelFormat::Rgb8);
        EXPECT_EQ(result->cropped, c.paper_edge > 0);
    }
    for (const AngleCase& c :
         {AngleCase{0, PixelFormat::Rgb8, 0}, AngleCase{0, PixelFormat::Gray8, 0},
          AngleCase{0, PixelFormat::Rgb8, EDGE}}) {
        SCOPED_TRACE(describe(c));
        const auto result = straighten_page(
            render_test_page({.angle_deg = 0, .format = c.format, .paper_edge = c.paper_edge}));
        EXPECT_EQ(result.has_value(), c.paper_edge > 0);
        if (result) {
            EXPECT_EQ(result->angle_rad, 0.0f);
        }
    }
}

// A straightened page shows its lines level: after the correction the rows of the text are
// found at 0°.
TEST(StraightenPage, StraightenedPageIsLevel) {
    const auto first = straighten_page(render_test_page({.angle_deg = 4.0f}));
    ASSERT_TRUE(first.has_value());
    const auto second = straighten_page(first->image);
    EXPECT_FALSE(second.has_value() && second->angle_rad != 0.0f);
}

TEST(StraightenPage, CropsASheetOnADarkBackgroundToThePaper) {
    const PageImage page = render_test_page({.format = PixelFormat::Gray8, .paper_edge = EDGE});
    const auto result = straighten_page(page);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cropped);
    EXPECT_EQ(result->angle_rad, 0.0f);
    EXPECT_EQ(result->image.format, PixelFormat::Gray8);  // a crop alone keeps the format
    EXPECT_EQ(result->source_width, 1000.0f);
    EXPECT_EQ(result->source_height, 1414.0f);
    // The sheet covers 35 … 965 of the width and 40 … 1374 of the height; the crop keeps just
    // inside it.
    EXPECT_NEAR(result->crop_x, 35, 12);
    EXPECT_NEAR(result->crop_y, 40, 12);
    EXPECT_NEAR(result->crop_x + result->crop_width, 965, 12);
    EXPECT_NEAR(result->crop_y + result->crop_height, 1374, 12);
    EXPECT_GT(result->crop_x, 35);
    EXPECT_LT(result->crop_x + result->crop_width, 965);
    EXPECT_EQ(result->image.width, static_cast<std::uint32_t>(result->crop_width));
    EXPECT_EQ(result->image.height, static_cast<std::uint32_t>(result->crop_height));
    // The kept pixels are the source's own.
    const std::uint32_t x0 = static_cast<std::uint32_t>(result->crop_x);
    const std::uint32_t y0 = static_cast<std::uint32_t>(result->crop_y);
    for (std::uint32_t y : {0u, 300u, result->image.height - 1})
        for (std::uint32_t x : {0u, 411u, result->image.width - 1})
            EXPECT_EQ(grey_at(result->image, x, y), grey_at(page, x0 + x, y0 + y));
}

// A grey sheet filling the scan, turned by 4°: it comes back as RGB of the same size, and the
// corners that the rotation uncovers show the grey of the page's own border.
TEST(StraightenPage, RotatedGreyPageComesBackAsRgbWithBorderCorners) {
    const PageImage page = render_test_page({.width = 700,
                                             .height = 990,
                                             .angle_deg = -4.0f,
                                             .format = PixelFormat::Gray8,
                                             .paper = 236});
    const auto result = straighten_page(page);
    ASSERT_TRUE(result.has_value());
    EXPECT_NE(result->angle_rad, 0.0f);
    EXPECT_FALSE(result->cropped);
    const PageImage& image = result->image;
    EXPECT_EQ(image.format, PixelFormat::Rgb8);
    ASSERT_EQ(image.width, 700u);
    ASSERT_EQ(image.height, 990u);
    EXPECT_EQ(result->crop_width, 700.0f);
    EXPECT_EQ(result->crop_height, 990.0f);
    const std::uint8_t background = border_median(page);
    EXPECT_NEAR(background, 236, 3);
    for (auto [x, y] : {std::pair{0u, 0u}, {699u, 0u}, {0u, 989u}, {699u, 989u}}) {
        const std::uint8_t* p = &image.samples[(std::size_t(y) * 700 + x) * 3];
        EXPECT_EQ(p[0], background);
        EXPECT_EQ(p[1], background);
        EXPECT_EQ(p[2], background);
    }
}

// Pages where the search must not turn anything.
TEST(StraightenPage, LeavesPagesWithoutLinesUnrotated) {
    // Blank paper with a few specks: nothing dark enough to measure.
    PageImage blank{PixelFormat::Gray8, 600, 800, std::vector<std::uint8_t>(480000, 240)};
    for (std::size_t i = 0; i < 150; ++i)
        blank.samples[(i * 7919) % blank.samples.size()] = 20;
    EXPECT_FALSE(straighten_page(blank).has_value());
    // Most of the page dark: thick bars at 5° cover more than half of it.
    EXPECT_FALSE(
        straighten_page(render_test_page({.angle_deg = 5, .content = PageContent::Stripes}))
            .has_value());
    // A blank sheet on a dark background may still be cropped, but is not turned.
    const auto sheet = straighten_page(
        render_test_page({.angle_deg = 0, .paper_edge = EDGE, .content = PageContent::Blank}));
    ASSERT_TRUE(sheet.has_value());
    EXPECT_TRUE(sheet->cropped);
    EXPECT_EQ(sheet->angle_rad, 0.0f);
    EXPECT_EQ(sheet->image.format, PixelFormat::Rgb8);
}

// Blank paper with the scanner's noise of ±3 levels: the threshold only cuts the noise in two.
// Without ink there is nothing to straighten, at full size and reduced alike.
TEST(StraightenPage, LeavesNoisyBlankPagesUnrotated) {
    for (const PixelFormat format : {PixelFormat::Rgb8, PixelFormat::Gray8}) {
        for (const auto& [width, height] : {std::pair{600u, 800u}, std::pair{1000u, 1414u}}) {
            SCOPED_TRACE(std::string(format == PixelFormat::Rgb8 ? "colour " : "grey ") +
                         std::to_string(width) + "x" + std::to_string(height));
            const PageImage blank = render_test_page({.width = width,
                                                      .height = height,
                                                      .format = format,
                                                      .content = PageContent::Blank});
            const auto result = straighten_page(blank);
            EXPECT_FALSE(result.has_value()) << "turned by " << -result->angle_deg << "°";
        }
    }
}

// Blank paper under strong sensor noise: the halves of the noise lie far enough apart to pass for
// ink, but scattered points line up along no direction, and no angle may count more of them
// than another.
TEST(StraightenPage, LeavesPagesOfStrongNoiseUnrotated) {
    struct Case {
        std::uint32_t width, height;
        float noise;
        bool colour;
    };
    for (const Case& c :
         {Case{636, 900, 8, false}, Case{636, 900, 20, true}, Case{1240, 1754, 20, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", sigma " +
                     std::to_string(c.noise) + (c.colour ? " colour" : " grey"));
        const auto result = straighten_page(noisy_scan({.width = c.width,
                                                        .height = c.height,
                                                        .colour = c.colour,
                                                        .noise = c.noise,
                                                        .lines = 0}));
        EXPECT_FALSE(result.has_value()) << "turned by " << -result->angle_deg << "°";
    }
}

// Pale writing, only 22 levels darker than its paper, is ink all the same: the page is
// straightened.
TEST(StraightenPage, StraightensFaintText) {
    for (const PixelFormat format : {PixelFormat::Rgb8, PixelFormat::Gray8}) {
        SCOPED_TRACE(format == PixelFormat::Rgb8 ? "colour" : "grey");
        const auto result = straighten_page(render_test_page(
            {.angle_deg = 3, .format = format, .background = 250, .ink_strength = 0.1f}));
        ASSERT_TRUE(result.has_value());
        EXPECT_NEAR(-result->angle_deg, 3.0f, 0.15f);
        EXPECT_NE(result->angle_rad, 0.0f);
    }
}

// Ruled lines at 0.14°: the search finds them at 0.1°, but an angle below 0.2° is not applied.
// On a white lid a greyish sheet is still cropped, and the result tells the measured angle.
TEST(StraightenPage, TooSmallAnAngleIsMeasuredButNotApplied) {
    TestPage ruled{.angle_deg = 0.14f, .format = PixelFormat::Gray8, .content = PageContent::Rules};
    EXPECT_FALSE(straighten_page(render_test_page(ruled)).has_value());
    ruled.paper_edge = EDGE;
    ruled.paper = 225;
    ruled.background = 255;
    const auto result = straighten_page(render_test_page(ruled));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cropped);
    EXPECT_EQ(result->angle_rad, 0.0f);
    EXPECT_NEAR(result->angle_deg, -0.1f, 0.001f);
    EXPECT_EQ(result->image.format, PixelFormat::Gray8);
}

TEST(StraightenPage, CropRefusals) {
    struct Case {
        const char* name;
        PageImage image;
        bool cropped;
    };
    const auto sheet = [](std::uint32_t w, std::uint32_t h) {
        PageImage image{PixelFormat::Gray8, w, h, std::vector<std::uint8_t>(w * h, 30)};
        for (std::uint32_t y = h / 8; y < h - h / 8; ++y)
            for (std::uint32_t x = w / 8; x < w - w / 8; ++x)
                image.samples[y * w + x] = 240;
        return image;
    };
    Case cases[] = {
        {"shorter preview side of 39 px", sheet(39, 300), false},
        {"shorter preview side of 40 px", sheet(40, 300), true},
        {"preview of 39 px after reduction", sheet(2000, 78), false},
        {"border and centre alike",
         PageImage{PixelFormat::Gray8, 200, 200, std::vector<std::uint8_t>(40000, 200)}, false},
        {"content up to every edge keeps more than 97 %", cross_page(400, 0), false},
        {"content 8 px inside the edges", cross_page(400, 8), true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = straighten_page(c.image);
        EXPECT_EQ(result.has_value(), c.cropped);
        if (result) {
            EXPECT_TRUE(result->cropped);
            EXPECT_EQ(result->angle_rad, 0.0f);
            EXPECT_LE(result->crop_width * result->crop_height,
                      0.97f * c.image.width * c.image.height);
        }
    }
}

// Content rows only 10 rows apart are no sheet of paper. The page: a dark border, a centre just
// 25 levels lighter (different enough for the medians, not content), a light band of `rows`
// rows across it and a light bar 20 columns wide down it (too narrow to make rows count).
TEST(StraightenPage, ContentWithinTenRowsIsNoPaper) {
    const auto page = [](std::uint32_t rows) {
        PageImage image{PixelFormat::Gray8, 300, 300, std::vector<std::uint8_t>(90000, 30)};
        const auto fill = [&](std::uint32_t x0, std::uint32_t x1, std::uint32_t y0,
                              std::uint32_t y1, std::uint8_t value) {
            for (std::uint32_t y = y0; y < y1; ++y)
                for (std::uint32_t x = x0; x < x1; ++x)
                    image.samples[y * 300 + x] = value;
        };
        fill(60, 240, 60, 240, 55);
        fill(0, 300, 145, 145 + rows, 240);
        fill(140, 160, 0, 300, 240);
        return image;
    };
    EXPECT_FALSE(straighten_page(page(10)).has_value());
    const auto result = straighten_page(page(12));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->cropped);
}

TEST(StraightenPage, EmptyImageNeedsNothing) {
    EXPECT_FALSE(straighten_page(PageImage{PixelFormat::Rgb8, 0, 0, {}}).has_value());
    EXPECT_FALSE(straighten_page(PageImage{PixelFormat::Gray8, 0, 2000, {}}).has_value());
}

TEST(GreyPreview, ReducesTheLongerSideTo900) {
    struct Case {
        std::uint32_t width, height, preview_width, preview_height;
        float scale;
    };
    for (const Case& c : {Case{2480, 3508, 636, 900, 900.0f / 3508}, Case{900, 500, 900, 500, 1},
                          Case{3000, 2, 900, 1, 0.3f}, Case{10, 10, 10, 10, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PageImage image{PixelFormat::Rgb8, c.width, c.height,
                        std::vector<std::uint8_t>(std::size_t(c.width) * c.height * 3, 77)};
        const GreyPreview preview = grey_preview(image);
        EXPECT_EQ(preview.width, c.preview_width);
        EXPECT_EQ(preview.height, c.preview_height);
        EXPECT_FLOAT_EQ(preview.scale, c.scale);
        EXPECT_TRUE(std::all_of(preview.pixels.begin(), preview.pixels.end(),
                                [](std::uint8_t v) { return v == 77; }));
    }
}

// The preview is made row by row from the page's own samples; it must be the raster layer's
// grey conversion all the same.
TEST(GreyPreview, MatchesTheRasterGreyConversion) {
    const PageImage colour = render_test_page({.width = 300, .height = 400, .angle_deg = 2});
    PageImage with_alpha{PixelFormat::Rgba8, 300, 400, {}};
    const PageImage& alpha_page = with_alpha;
    for (std::size_t i = 0; i < colour.samples.size(); i += 3) {
        with_alpha.samples.insert(with_alpha.samples.end(),
                                  {colour.samples[i], colour.samples[i + 1], colour.samples[i + 2],
                                   static_cast<std::uint8_t>(i)});
    }
    for (const PageImage* image : {&colour, &alpha_page}) {
        EXPECT_EQ(grey_preview(*image).pixels, to_gray8(*image).samples);
    }
}

TEST(ProjectionScore, SharpestAlongTheLines) {
    // Points on two parallel lines at 3°: every point of a line falls into one bin there.
    std::vector<SkewPoint> points;
    const float slope = std::tan(3.0f * 0.017453292f);
    for (int x = 0; x < 400; x += 2) {
        points.push_back({float(x), 100 + x * slope});
        points.push_back({float(x), 300 + x * slope});
    }
    const float diagonal = 600;
    const SkewPoint centre{200, 210};
    const double at_three = projection_score(points, diagonal, 604, centre, 3.0f);
    EXPECT_GT(at_three, projection_score(points, diagonal, 604, centre, 2.5f));
    EXPECT_GT(at_three, projection_score(points, diagonal, 604, centre, 0.0f));
    EXPECT_LE(at_three, 2.0 * 200 * 200);
    EXPECT_GE(at_three, 2.0 * 190 * 190);
    // Points beyond the last bin are not counted.
    EXPECT_EQ(projection_score(points, diagonal, 1, centre, 0.0f), 0.0);
}

// Every point of a page is counted at every angle: on a 636 × 900 preview, whose diagonal is
// 1102, the lower part of the page lies more than half a diagonal below the top, and a profile
// measured from the top would lose some of it at some angles and not at others.
TEST(ProjectionScore, CountsEveryPointOfThePageAtEveryAngle) {
    const float width = 636, height = 900;
    const float diagonal = std::sqrt(width * width + height * height);
    const std::uint32_t bins = static_cast<std::uint32_t>(std::ceil(diagonal)) + 4;
    const SkewPoint centre{width / 2, height / 2};
    // Points 3 rows apart down the middle column fall into bins of their own at every angle.
    std::vector<SkewPoint> column;
    for (float y = 0; y < height; y += 3)
        column.push_back({centre.x, y});
    for (const float angle : {-10.0f, -3.0f, 0.0f, 3.0f, 10.0f}) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(projection_score(column, diagonal, bins, centre, angle), 300.0);
        for (const float y : {0.0f, height - 1}) {
            for (const float x : {0.0f, width - 1}) {
                const SkewPoint corner[] = {{x, y}};
                EXPECT_EQ(projection_score(corner, diagonal, bins, centre, angle), 1.0);
            }
        }
    }
}

// Two points 1.01 apart in y on the centre column share a bin exactly when cos a < 1 / 1.01,
// that is for |a| above about 8.07°, and score equally at a and −a.
TEST(FindSkewAngle, TiesKeepTheEarlierAngleAndGainsBelowThreePercentAreIgnored) {
    const SkewPoint centre{300, 400};
    const auto with_singles = [&](int singles) {
        std::vector<SkewPoint> points{centre, {centre.x, centre.y + 1.01f}};
        for (int k = 1; k <= singles; ++k)
            points.push_back({centre.x, centre.y + 10.0f * k + 5});
        return points;
    };
    // A gain of 2 / 50 = 4 %: the coarse tie between −10° and +10° keeps −10°, and no fine
    // angle beats it.
    EXPECT_EQ(find_skew_angle(with_singles(48), 2000, 2004, centre), -10.0f);
    // A gain of 2 / 100 = 2 %: not enough.
    EXPECT_EQ(find_skew_angle(with_singles(98), 2000, 2004, centre), 0.0f);
    EXPECT_EQ(find_skew_angle({}, 2000, 2004, centre), 0.0f);
}

}  // namespace vyk
