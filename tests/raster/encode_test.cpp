/*
 * Encodes generated test pages as PNG, JPEG, TIFF and BMP, then judges the result by decoding it,
 * measuring its size or reading the file's own markers. PNG, TIFF and BMP are held to exact
 * samples after the round trip. JPEG is lossy, so its tests look at the frame type, chroma
 * sampling, quantisation tables and decoded format instead. Results pass mostly through one
 * unwrapping helper, which turns an encoder or decoder error into a test failure with its text.
 */
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <fstream>
#include <iterator>

#include "raster/codecs.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {

// On an error this records a test failure and hands back an empty T, so the test runs on without
// dereferencing a missing value. The reference may point into the argument: a result made inside
// the call lives only to the end of the full expression, which is why callers copy it into a
// variable or use it at once.
template <typename T>
const T& value_of(const Result<T>& result) {
    if (!result) ADD_FAILURE() << result.error();
    static const T empty{};
    return result ? *result : empty;
}

TEST(EncodePng, RoundTripsEveryIntegerFormatCompressedOrStored) {
    for (PngCompression compression : {PngCompression::Default, PngCompression::Stored}) {
        for (PixelFormat format :
             {PixelFormat::Gray8, PixelFormat::GrayAlpha8, PixelFormat::Rgb8, PixelFormat::Rgba8,
              PixelFormat::Gray16, PixelFormat::GrayAlpha16, PixelFormat::Rgb16,
              PixelFormat::Rgba16}) {
            const PageImage picture = test_pattern(format, 9, 4);
            const auto png = value_of(encode_png(picture, compression));
            // The name "x" has no extension, so it gives no hint of the format.
            const PageImage back = value_of(decode_image(png, "x"));
            EXPECT_EQ(back.format, format);
            // Comparing inside EXPECT_TRUE makes a mismatch print the format's number rather than
            // two whole sample buffers.
            EXPECT_TRUE(back.samples == picture.samples) << int(format);
        }
    }
}

// A stored file holds every row as it is: one filter byte and the row's samples.
TEST(EncodePng, StoredHoldsTheRowsUncompressed) {
    PageImage flat{PixelFormat::Gray8, 300, 200, {}};
    flat.samples.assign(flat.byte_count(), 255);
    // Each row is 300 samples plus its filter byte, so this is 200 × 301 = 60200. The stored file
    // must exceed that, while the compressed one must stay below 6020, which a page of one value
    // easily does.
    const std::size_t rows = std::size_t(flat.height) * (flat.width + 1);
    EXPECT_GT(value_of(encode_png(flat, PngCompression::Stored)).size(), rows);
    EXPECT_LT(value_of(encode_png(flat)).size(), rows / 10);
}

// Written to a file, the PNG is byte for byte the one made in memory; a file that cannot be
// made gives the system's text.
TEST(WritePngFile, HoldsThePngOfMemoryOrGivesTheSystemsText) {
    TempDir dir;
    const PageImage picture = test_pattern(PixelFormat::Rgb8, 300, 40);
    for (PngCompression compression : {PngCompression::Default, PngCompression::Stored}) {
        // Both rounds use the same path, so the second write has to replace an existing file
        // completely.
        const auto path = dir / "page.png";
        ASSERT_TRUE(write_png_file(picture, path, compression).has_value());
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(written == value_of(encode_png(picture, compression)));
    }
    // The target is the directory itself, which cannot be opened as a file for writing.
    const auto failed = write_png_file(picture, dir.path());
    ASSERT_FALSE(failed.has_value());
    EXPECT_NE(failed.error().find(" (os error "), std::string::npos) << failed.error();
}

// The two quantisation tables of the first DQT marker, in zigzag order as stored.
std::vector<std::vector<std::uint8_t>> quantisation_tables(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::vector<std::uint8_t>> tables;
    // Starts after the two-byte start marker and hops from segment to segment. The big-endian
    // length counts its own two bytes but not the marker's, hence the step of 2 + length. Tables
    // are gathered from each DQT segment met before the scan, whether they share one or not.
    for (std::size_t i = 2; i + 4 < jpeg.size();) {
        if (jpeg[i] != 0xff) break;
        const std::size_t length = std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        if (jpeg[i + 1] == 0xdb) {
            // A table here is one byte of precision and identifier followed by 64 one-byte
            // entries; the copy skips the first byte. A length of 67 gives one table (4 + 65 = 2 +
            // 67), a length of 132 gives two.
            for (std::size_t at = i + 4; at + 65 <= i + 2 + length; at += 65) {
                tables.emplace_back(jpeg.begin() + std::ptrdiff_t(at + 1),
                                    jpeg.begin() + std::ptrdiff_t(at + 65));
            }
        }
        // Entropy-coded data follows the scan header and has no segment lengths to hop by.
        if (jpeg[i + 1] == 0xda) break;
        i += 2 + length;
    }
    return tables;
}

// Looks at each pair of neighbouring bytes instead of walking segments. Within the scan a 0xff
// data byte is followed by a stuffed 0x00, so coded pixels do not pass for a frame marker.
bool has_marker(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == marker) return true;
    }
    return false;
}

TEST(EncodeJpeg, BaselineFullResolutionWithTheStandardTables) {
    const PageImage picture = test_pattern(PixelFormat::Rgb8, 40, 24);
    const auto jpeg = value_of(encode_jpeg(picture, 50));
    EXPECT_TRUE(has_marker(jpeg, 0xc0));   // baseline frame
    EXPECT_FALSE(has_marker(jpeg, 0xc2));  // not progressive
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = -1, colorspace = -1;
    ASSERT_EQ(tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                                  &colorspace),
              0);
    tjDestroy(handle);
    // 4:4:4 means the chroma planes keep the full resolution of the luminance.
    EXPECT_EQ(subsampling, TJSAMP_444);
    // At quality 50 the tables are those of the JPEG standard's annex K unscaled; the first
    // zigzag entries of luminance and chrominance are 16, 11, 12 and 17, 18, 18.
    const auto tables = quantisation_tables(jpeg);
    // Must hold before both tables are indexed below.
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(tables[0].begin(), tables[0].begin() + 3),
              (std::vector<std::uint8_t>{16, 11, 12}));
    EXPECT_EQ(std::vector<std::uint8_t>(tables[1].begin(), tables[1].begin() + 3),
              (std::vector<std::uint8_t>{17, 18, 18}));
    // Quality 100 gives all ones; quality 1 the tables at five thousand percent, capped at 255.
    EXPECT_EQ(quantisation_tables(value_of(encode_jpeg(picture, 100)))[0],
              std::vector<std::uint8_t>(64, 1));
    // The first luminance entry is 16, and 16 × 5000 / 100 = 800 does not fit in a byte.
    EXPECT_EQ(quantisation_tables(value_of(encode_jpeg(picture, 1)))[0][0], 255);
}

TEST(EncodeJpeg, GreyAndRefusals) {
    const auto grey = value_of(encode_jpeg(test_pattern(PixelFormat::Gray8, 8, 8), 80));
    EXPECT_EQ(decode_image(grey, "g.jpg").value().format, PixelFormat::Gray8);
    // JPEG has no alpha channel, so the encoder is expected to return an error rather than drop
    // the alpha.
    EXPECT_FALSE(encode_jpeg(test_pattern(PixelFormat::Rgba8, 8, 8), 80).has_value());
}

TEST(EncodeScreenshotFormats, TiffAndBmpKeepRgbaExactly) {
    const PageImage picture = test_pattern(PixelFormat::Rgba8, 33, 17);
    // The braced list holds copies of both files, so they outlive the temporary results during the
    // loop.
    for (const auto& file : {value_of(encode_tiff(picture)), value_of(encode_bmp(picture))}) {
        const PageImage back = value_of(decode_image(file, "x"));
        EXPECT_EQ(back.format, PixelFormat::Rgba8);
        EXPECT_EQ(back.width, 33u);
        EXPECT_TRUE(back.samples == picture.samples);
    }
    // The TIFF encoder is expected to refuse RGB without alpha.
    EXPECT_TRUE(!(encode_tiff(test_pattern(PixelFormat::Rgb8, 2, 2))).has_value());
}

}  // namespace

}  // namespace vyk
