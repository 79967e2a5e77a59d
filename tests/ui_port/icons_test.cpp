// The built-in icons: the white set, the image descriptions and the drawings themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/wine.h"
#include "toolkit/svg_rasterizer.h"
#include "ui_port/icons.h"

namespace vyk {

namespace {

const std::filesystem::path ICON_DIR = std::filesystem::path(VYK_SOURCE_DIR) / "assets" / "icons";

// Binary mode keeps line ends and PNG bytes as they are on Windows too. A file that can't be
// opened gives an empty string and no error, so callers have to check the content.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file that holds drawing n; 24 has none of its own.
std::filesystem::path drawing_file(std::size_t n) {
    // Drawings 9 and 24 both lead to icon_09.svg; single digits are padded with a zero.
    const std::size_t drawing = n == 24 ? 9 : n;
    char name[16];
    std::snprintf(name, sizeof name, "icon_%02zu.svg", drawing);
    return ICON_DIR / name;
}

// Straight RGBA pixels of an SVG drawn into a size × size square by the platform's rasteriser;
// empty when it refuses the text.
std::vector<std::uint8_t> render(const std::string& svg, std::uint32_t size) {
    auto raster = rasterize_svg(svg, size, size);
    if (!raster) {
        // A fatal assertion can't be used in a function that returns a value. The failure is
        // recorded here, and the empty result then fails the caller's size check.
        ADD_FAILURE() << "rasteriser: " << raster.error();
        return {};
    }
    return raster.value().samples;
}

TEST(IconImage, SharesTheWhiteSetBuiltByTheFirstCall) {
    const IconImage first = icon_image(0, Rgba8{255, 255, 255, 255});
    ASSERT_TRUE(first.svg);
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        // Two different tints must lead to the same text object. Both descriptions die at the end
        // of the round, so they no longer count among the references checked at the end.
        const IconImage a = icon_image(n, Rgba8{});
        const IconImage b = icon_image(n, Rgba8{1, 2, 3, 4});
        ASSERT_TRUE(a.svg) << n;
        EXPECT_EQ(a.svg.get(), b.svg.get()) << "icon " << n << " was built again";
    }
    EXPECT_EQ(icon_image(0, Rgba8{}).svg.get(), first.svg.get());
    // The set itself holds one reference, every description one more.
    EXPECT_EQ(first.svg.use_count(), 2);
}

TEST(IconImage, BuildsTheSetOnceWhenManyThreadsAskAtOnce) {
    // Sized before the threads start, so each writes to an element of its own without a lock and
    // nothing is moved.
    std::vector<const std::string*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // t is captured by value because the loop goes on changing it. The description is a
        // temporary, but the shared set keeps the text alive behind the pointer.
        threads.emplace_back([&seen, t] { seen[t] = icon_image(27, Rgba8{}).svg.get(); });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string* text : seen)
        EXPECT_EQ(text, seen.front());
}

TEST(IconImage, DescribesTheIconUnderItsResourceName) {
    const Rgba8 accent{64, 140, 255, 255};
    std::set<std::string> names;
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        const IconImage image = icon_image(n, accent);
        EXPECT_EQ(image.resource_name, "bytes://icon" + std::to_string(n) + ".svg");
        EXPECT_EQ(image.width_pt, 16);
        EXPECT_EQ(image.height_pt, 16);
        EXPECT_EQ(image.tint, accent);
        names.insert(image.resource_name);
    }
    EXPECT_EQ(names.size(), ICON_COUNT);
    EXPECT_EQ(icon_image(0, Rgba8{255, 255, 255, 255}).tint, (Rgba8{255, 255, 255, 255}));
}

TEST(IconImage, DrawsZoomInAndAddPicturesAlikeUnderTwoNames) {
    const IconImage zoom_in = icon_image(9, Rgba8{});
    const IconImage add_pictures = icon_image(24, Rgba8{});
    // Compares the texts and not the pointers, so it does not matter whether the two share one
    // string.
    EXPECT_EQ(*zoom_in.svg, *add_pictures.svg);
    EXPECT_EQ(zoom_in.resource_name, "bytes://icon9.svg");
    EXPECT_EQ(add_pictures.resource_name, "bytes://icon24.svg");
}

TEST(WhiteIcons, GiveTheRootOfEachDrawingAWhiteFill) {
    const WhiteIcons white = build_white_icons();
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        std::string expected = read_file(drawing_file(n));
        const std::size_t root = expected.find("<svg ");
        ASSERT_NE(root, std::string::npos) << n;
        // The five characters of "<svg " are replaced and the rest is kept, so any other change to
        // the drawing fails the comparison. Without the assertion above, a missing root would make
        // replace throw.
        expected.replace(root, 5, "<svg fill=\"#ffffff\" ");
        EXPECT_EQ(*white[n], expected) << "icon " << n;
    }
}

// The tint multiplied into the drawing is the colour shown only if every painted pixel is
// white: a stroke or a shape with a colour of its own would show through.
TEST(WhiteIcons, ComeOutPureWhiteAndVisibleAt16Pixels) {
    SKIP_WITHOUT_SVG_RENDERER();
    const WhiteIcons white = build_white_icons();
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        const std::vector<std::uint8_t> pixels = render(*white[n], 16);
        // 16 × 16 pixels of four bytes each, 1024 in all; an empty result from a refused drawing
        // stops here.
        ASSERT_EQ(pixels.size(), 256u * 4) << "icon " << n;
        std::size_t covered = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            const std::uint8_t r = pixels[i], g = pixels[i + 1], b = pixels[i + 2],
                               a = pixels[i + 3];
            // Exact white can be asked for even at soft edges because the samples are straight: a
            // half-covered pixel is 255, 255, 255 with an alpha near 128. The colour of a fully
            // transparent pixel does not matter.
            EXPECT_TRUE(a == 0 || (r == 255 && g == 255 && b == 255))
                << "icon " << n << " is not white";
            if (a > 0) ++covered;
        }
        // Something to see: a fair share of the square is painted.
        EXPECT_GE(covered, 40u) << "icon " << n;
    }
}

TEST(IconFiles, AreTheTwentySevenDrawingsOfTheSet) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(ICON_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("icon_")) found.insert(name);
    }
    std::set<std::string> expected;
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        if (n != 24) expected.insert(drawing_file(n).filename().string());
    }
    // Comparing whole sets catches a stray drawing as well as a missing one.
    EXPECT_EQ(found, expected);
}

TEST(IconFiles, HaveOneSvgRootAndNoColourOfTheirOwn) {
    // Matches attributes and CSS alike. fill-opacity= is caught through "opacity=", while
    // stroke-width= and fill-rule= pass, as they set no colour. A fill on the root would also
    // clash with the white one put in later, since XML allows an attribute only once per element.
    const std::regex own_paint(
        R"((fill|stroke|color|style|opacity)\s*[=:]|<style|#[0-9a-fA-F]{3})");
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        const std::string svg = read_file(drawing_file(n));
        EXPECT_TRUE(svg.starts_with("<svg ")) << "icon " << n;
        // Searching from position 1 skips the root itself, so a nested svg element is found.
        EXPECT_EQ(svg.find("<svg", 1), std::string::npos) << "icon " << n;
        // For an empty text the result is npos, and npos + 1 wraps to 0, so the check below fails
        // without substr throwing.
        const std::size_t end = svg.find_last_not_of(" \n");
        EXPECT_TRUE(svg.substr(0, end + 1).ends_with("</svg>")) << "icon " << n;
        EXPECT_FALSE(std::regex_search(svg, own_paint)) << "icon " << n;
        // Parsed and drawn: well-formed, so one root element holds everything.
        if (svg_renderer_available()) {
            EXPECT_EQ(render(svg, 16).size(), 256u * 4) << "icon " << n;
        }
    }
}

TEST(WindowIcon, IsA256PixelRgbaPng) {
    const std::string png = read_file(ICON_DIR / "window_icon.png");
    // The 8-byte signature and the 25 bytes of the IHDR chunk, which cover every position read
    // below.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256. Each goes through uint8_t first,
    // because a signed char of 0x80 or more would spread its sign over the upper bits.
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) |
               (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint8_t(png[at + 3]);
    };
    // The chunk's data starts at 16, after the signature, a 4-byte length and the 4-byte type:
    // width first, then height.
    EXPECT_EQ(be32(16), 256u);
    EXPECT_EQ(be32(20), 256u);
    EXPECT_EQ(std::uint8_t(png[24]), 8);  // bits per channel
    EXPECT_EQ(std::uint8_t(png[25]), 6);  // colour type: RGBA
}

}  // namespace

}  // namespace vyk
