// JPEGs encoded in strips and joined with restart markers: one valid baseline file whose
// pixels are those of a single encoder's file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "raster/codecs.h"
#include "raster/jpeg_strips.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {

Bytes bytes_of(const Result<std::vector<std::uint8_t>>& encoded) {
    if (!encoded) ADD_FAILURE() << encoded.error();
    return encoded ? *encoded : Bytes{};
}

std::string error_of(const Result<std::vector<std::uint8_t>>& encoded) {
    return encoded ? "no error" : encoded.error();
}

PageImage decoded(const Bytes& jpeg) {
    auto image = decode_image(jpeg, "x.jpg");
    if (!image) ADD_FAILURE() << image.error();
    return image ? *image : PageImage{};
}

Bytes encode_in_strips(const PageImage& image, const JpegStrips& plan, int quality) {
    std::vector<Bytes> strips;
    for (std::uint32_t k = 0; k < plan.count; ++k) {
        StripRows rows = strip_rows(plan, image.height, k);
        strips.push_back(bytes_of(encode_jpeg_rows(image, rows.first, rows.count, quality)));
    }
    return bytes_of(join_jpeg_strips(std::move(strips), image.width, image.height, plan));
}

// The markers of the file in order, with the entropy-coded data skipped (stuffed bytes and
// restart markers inside the scan are listed as the markers they are).
std::vector<std::uint8_t> markers(const Bytes& jpeg) {
    std::vector<std::uint8_t> found;
    std::size_t at = 2;
    for (; at + 4 <= jpeg.size() && jpeg[at + 1] != 0xDA;
         at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]))
        found.push_back(jpeg[at + 1]);
    for (; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] != 0x00) found.push_back(jpeg[at + 1]);
    }
    return found;
}

// What djpeg (libjpeg-turbo's own decoder program) says about the file and the pixels it
// writes; a misplaced or missing restart marker is a warning on its error output.
struct Djpeg {
    int status = -1;
    std::string complaints;
    Bytes pixels;
};

[[maybe_unused]] Djpeg run_djpeg(const Bytes& jpeg) {
    TempDir dir;
    write_file(dir / "in.jpg", jpeg);
    std::string command = "djpeg -outfile '" + (dir / "out.pnm").string() + "' '" +
                          (dir / "in.jpg").string() + "' 2> '" + (dir / "err.txt").string() + "'";
    Djpeg result;
    result.status = std::system(command.c_str());
    std::ifstream err(dir / "err.txt");
    result.complaints.assign(std::istreambuf_iterator<char>(err), {});
    std::ifstream out(dir / "out.pnm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, max = 0;
    out >> magic >> width >> height >> max;
    out.get();
    result.pixels.assign(std::istreambuf_iterator<char>(out), {});
    return result;
}

TEST(JpegStrips, JoinedStripsDecodeToTheSingleEncodersPixels) {
    struct Case {
        PixelFormat format;
        std::uint32_t width, height, rows_per_strip;
    } cases[] = {
        {PixelFormat::Rgb8, 61, 83, 8},    // eleven strips: the markers wrap to RST0 again
        {PixelFormat::Gray8, 61, 83, 16},  // the last strip is three rows
        {PixelFormat::Rgb8, 40, 48, 24},   // strips end on the image's last row
        {PixelFormat::Gray8, 1, 17, 8},    // one MCU a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " by " << c.rows_per_strip);
        const PageImage image = test_pattern(c.format, c.width, c.height);
        const JpegStrips plan{c.rows_per_strip,
                              (c.height + c.rows_per_strip - 1) / c.rows_per_strip};
        const Bytes joined = encode_in_strips(image, plan, 75);
        const Bytes single = bytes_of(encode_jpeg_rows(image, 0, c.height, 75));

        const PageImage pixels = decoded(joined);
        EXPECT_EQ(pixels.width, c.width);
        EXPECT_EQ(pixels.height, c.height);
        EXPECT_EQ(pixels.format, c.format);
        EXPECT_TRUE(pixels.samples == decoded(single).samples);

        // One baseline frame, the restart interval before the scan, RST0 … RST7 in turn.
        std::vector<std::uint8_t> expected = {0xE0, 0xDB, 0xC0, 0xC4, 0xC4};
        if (c.format == PixelFormat::Rgb8) {
            expected = {0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4};
        }
        expected.push_back(0xDD);
        expected.push_back(0xDA);
        for (std::uint32_t k = 1; k < plan.count; ++k)
            expected.push_back(std::uint8_t(0xD0 + (k - 1) % 8));
        expected.push_back(0xD9);
        EXPECT_EQ(markers(joined), expected);

#ifndef _WIN32
        // libjpeg-turbo's own reader as a second opinion; it runs through the POSIX shell.
        const Djpeg djpeg = run_djpeg(joined);
        EXPECT_EQ(djpeg.status, 0);
        EXPECT_EQ(djpeg.complaints, "");
        EXPECT_TRUE(djpeg.pixels == pixels.samples);
#endif
    }
}

TEST(JpegStrips, PlanDependsOnTheSizeAlone) {
    struct Case {
        std::uint32_t width, height, rows_per_strip, count;
    } cases[] = {
        {2480, 3508, 208, 17},  // A4 at 300 dpi: 310 MCUs a row, 26 MCU rows a strip
        {300, 400, 1720, 1},    // small pages stay whole
        {65500, 20, 8, 3},      // the widest JPEG: one MCU row, the interval 8188 MCUs
        {1, 70000, 65536, 2},   // one MCU a row: as many MCU rows as a strip takes
        {0, 0, 65536, 1},
    };
    for (const Case& c : cases) {
        const JpegStrips plan = plan_jpeg_strips(c.width, c.height);
        EXPECT_EQ(plan.rows_per_strip, c.rows_per_strip) << c.width << "x" << c.height;
        EXPECT_EQ(plan.count, c.count) << c.width << "x" << c.height;
    }
}

TEST(JpegStrips, EncodeJpegCutsLargeImages) {
    const PageImage image = test_pattern(PixelFormat::Rgb8, 1000, 1200);
    ASSERT_GT(plan_jpeg_strips(1000, 1200).count, 1u);
    const Bytes jpeg = bytes_of(encode_jpeg(image, 85));
    const auto found = markers(jpeg);
    EXPECT_NE(std::find(found.begin(), found.end(), 0xDD), found.end());
    EXPECT_TRUE(decoded(jpeg).samples ==
                decoded(bytes_of(encode_jpeg_rows(image, 0, 1200, 85))).samples);
    // The same bytes on every run, however the strips fell to the threads.
    EXPECT_EQ(bytes_of(encode_jpeg(image, 85)), jpeg);
}

TEST(JpegStrips, TooHighForOneJpegFailsAsTooWideDoes) {
    // Every strip of the tall image is low enough; only the joined file would be too high.
    const PageImage tall{PixelFormat::Gray8, 64, 70000, Bytes(64 * 70000, 128)};
    const PageImage wide{PixelFormat::Gray8, 70000, 64, Bytes(64 * 70000, 128)};
    ASSERT_LE(plan_jpeg_strips(64, 70000).rows_per_strip, 65500u);
    const std::string error = error_of(encode_jpeg(tall, 85));
    EXPECT_NE(error.find("65500"), std::string::npos) << error;
    EXPECT_EQ(error, error_of(encode_jpeg(wide, 85)));
}

}  // namespace

}  // namespace vyk
