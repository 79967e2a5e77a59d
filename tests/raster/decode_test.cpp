#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <cstring>
#include <utility>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif
#include <string>

#include "raster/codecs.h"
#include "support/error_of.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {

PageImage decode_ok(const Bytes& bytes, const std::string& name = "file") {
    auto result = decode_image(bytes, name);
    if (!result) {
        ADD_FAILURE() << "decoding failed: " << result.error();
        return {};
    }
    return std::move(result).value();
}

std::string decode_error(const Bytes& bytes, const std::string& name = "file") {
    auto result = decode_image(bytes, name);
    if (result.has_value()) {
        ADD_FAILURE() << "decoded what should have failed";
        return {};
    }
    return error_of(result);
}

void expect_same_pixels(const PageImage& actual, const PageImage& expected) {
    EXPECT_EQ(actual.format, expected.format);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_TRUE(actual.samples == expected.samples);
}

class PngFormats : public testing::TestWithParam<PixelFormat> {};

TEST_P(PngFormats, DecodeToTheirOwnFormatExactly) {
    const PageImage picture = test_pattern(GetParam(), 13, 7);
    expect_same_pixels(decode_ok(make_png(picture)), picture);
    expect_same_pixels(decode_ok(make_png(picture, true)), picture);
}

INSTANTIATE_TEST_SUITE_P(All, PngFormats,
                         testing::Values(PixelFormat::Gray8, PixelFormat::GrayAlpha8,
                                         PixelFormat::Rgb8, PixelFormat::Rgba8, PixelFormat::Gray16,
                                         PixelFormat::GrayAlpha16, PixelFormat::Rgb16,
                                         PixelFormat::Rgba16));

TEST(DecodePng, WidensPalettesTransparencyAndLowBitDepths) {
    const PageImage palette = decode_ok(make_palette_png());
    EXPECT_EQ(palette.format, PixelFormat::Rgba8);
    EXPECT_EQ(palette.samples,
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255}));
    const PageImage bilevel = decode_ok(make_bilevel_png());
    EXPECT_EQ(bilevel.format, PixelFormat::Gray8);
    EXPECT_EQ(bilevel.samples, (std::vector<std::uint8_t>{0, 255, 0, 255, 0, 255, 0, 255}));
}

TEST(DecodeJpeg, GreyStaysGreyAndColourComesOutRgb) {
    const PageImage grey = test_pattern(PixelFormat::Gray8, 32, 16);
    const PageImage decoded_grey = decode_ok(make_jpeg(grey, 95, TJSAMP_GRAY));
    EXPECT_EQ(decoded_grey.format, PixelFormat::Gray8);
    EXPECT_EQ(decoded_grey.width, 32u);

    // A flat colour survives any quality and subsampling within rounding.
    PageImage flat = test_pattern(PixelFormat::Rgb8, 24, 16);
    for (std::size_t i = 0; i < flat.samples.size(); i += 3) {
        flat.samples[i] = 200, flat.samples[i + 1] = 40, flat.samples[i + 2] = 90;
    }
    for (int subsampling : {TJSAMP_444, TJSAMP_420}) {
        const PageImage colour = decode_ok(make_jpeg(flat, 90, subsampling), "named.png");
        ASSERT_EQ(colour.format, PixelFormat::Rgb8);
        ASSERT_EQ(colour.samples.size(), flat.samples.size());
        for (std::size_t i = 0; i < flat.samples.size(); ++i) {
            EXPECT_NEAR(colour.samples[i], flat.samples[i], 3) << i;
        }
    }
}

TEST(DecodeTiff, ReadsStoredLayoutsAndRendersTheRest) {
    const PageImage rgb = test_pattern(PixelFormat::Rgb8, 21, 9);
    expect_same_pixels(decode_ok(make_tiff(rgb, TiffLayout::Strips)), rgb);
    const PageImage grey16 = test_pattern(PixelFormat::Gray16, 21, 9);
    expect_same_pixels(decode_ok(make_tiff(grey16, TiffLayout::Strips)), grey16);
    const PageImage grey_alpha = test_pattern(PixelFormat::GrayAlpha8, 5, 3);
    expect_same_pixels(decode_ok(make_tiff(grey_alpha, TiffLayout::MinIsWhite)), grey_alpha);
    const PageImage rgba16 = test_pattern(PixelFormat::Rgba16, 4, 4);
    expect_same_pixels(decode_ok(make_tiff(rgba16, TiffLayout::Strips)), rgba16);

    // Tiles and palettes come through libtiff's RGBA rendering.
    // Uncompressed tiles that overhang the image on two sides.
    const PageImage tiled = decode_ok(make_tiff(rgb, TiffLayout::Tiles));
    ASSERT_EQ(tiled.format, PixelFormat::Rgba8);
    ASSERT_EQ(tiled.width, 21u);
    for (std::size_t p = 0; p < 21 * 9; ++p) {
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(tiled.samples[p * 4 + c], rgb.samples[p * 3 + c]);
        EXPECT_EQ(tiled.samples[p * 4 + 3], 255);
    }
    const PageImage grey = test_pattern(PixelFormat::Gray8, 6, 2);
    const PageImage palette = decode_ok(make_tiff(grey, TiffLayout::Palette));
    ASSERT_EQ(palette.format, PixelFormat::Rgba8);
    for (std::size_t p = 0; p < 12; ++p)
        EXPECT_EQ(palette.samples[p * 4 + 1], grey.samples[p]);
}

// A file decodes as its bytes do, TIFF read in place or not; damage and what is no regular file
// fail as they would.
TEST(DecodeImageFile, DecodesAsItsBytesDo) {
    const TempDir folder;
    const PageImage rgb = test_pattern(PixelFormat::Rgb8, 21, 9);
    const PageImage grey = test_pattern(PixelFormat::Gray8, 6, 2);
    const std::pair<const char*, Bytes> files[] = {
        {"strips.tif", make_tiff(rgb, TiffLayout::Strips)},
        {"tiles.tif", make_tiff(rgb, TiffLayout::Tiles)},
        {"white.tif", make_tiff(grey, TiffLayout::MinIsWhite)},
        {"palette.tif", make_tiff(grey, TiffLayout::Palette)},
        {"page.png", make_png(rgb)},
    };
    const auto expect_same_result = [&](const char* name, const Bytes& bytes) {
        write_file(folder / name, bytes);
        auto from_file = decode_image_file(folder / name);
        auto from_bytes = decode_image(bytes, name);
        ASSERT_EQ(from_file.has_value(), from_bytes.has_value());
        if (from_bytes) {
            expect_same_pixels(*from_file, *from_bytes);
        } else {
            EXPECT_EQ(from_file.error(), from_bytes.error());
        }
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        expect_same_result(name, bytes);
        expect_same_result(name, Bytes(bytes.begin(), bytes.begin() + 8));
        expect_same_result(name, Bytes(bytes.begin(), bytes.end() - 40));
    }
    EXPECT_EQ(error_of(decode_image_file(folder / "missing.tif")), "file unreadable");
    EXPECT_EQ(error_of(decode_image_file(folder.path())), "file unreadable");
#ifndef _WIN32
    ASSERT_EQ(mkfifo((folder / "pipe.tif").c_str(), 0600), 0);
    EXPECT_EQ(error_of(decode_image_file(folder / "pipe.tif")), "file unreadable");
#endif
}

TEST(DecodeBmp, ReadsTwentyFourAndThirtyTwoBits) {
    const PageImage rgb = test_pattern(PixelFormat::Rgb8, 7, 5);  // rows padded to 4 bytes
    expect_same_pixels(decode_ok(make_bmp(rgb)), rgb);
    const PageImage rgba = test_pattern(PixelFormat::Rgba8, 7, 5);
    expect_same_pixels(decode_ok(make_bmp(rgba)), rgba);
}

TEST(DecodeImage, RefusesKnownFormatsItDoesNotDecode) {
    EXPECT_EQ(decode_error(make_gif(), "a.gif"), "unsupported image format");
    const std::string text = "Just some notes.\n";
    EXPECT_EQ(decode_error(Bytes(text.begin(), text.end()), "notes.txt"), "unknown image format");
}

// Big-endian 32-bit number into a byte buffer.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// A PNG whose header claims width × height, with a correct header checksum.
Bytes png_claiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = make_png(test_pattern(PixelFormat::Rgb8, 2, 2));
    put32(png, 16, width);
    put32(png, 20, height);
    // The CRC of IHDR covers its type and data (bytes 12 … 28).
    std::uint32_t crc = 0xffffffff;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    put32(png, 29, ~crc);
    return png;
}

// A JPEG whose frame header claims width × height.
Bytes jpeg_claiming(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = make_jpeg(test_pattern(PixelFormat::Rgb8, 16, 16), 80, TJSAMP_444);
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = std::uint8_t(height >> 8), jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8), jpeg[i + 8] = std::uint8_t(width);
            break;
        }
    }
    return jpeg;
}

// A BMP whose header claims width × height (little-endian fields at 18 and 22).
Bytes bmp_claiming(std::int32_t width, std::int32_t height) {
    Bytes bmp = make_bmp(test_pattern(PixelFormat::Rgb8, 2, 2));
    std::memcpy(&bmp[18], &width, 4);
    std::memcpy(&bmp[22], &height, 4);
    return bmp;
}

// A little-endian TIFF whose first directory claims width × height.
Bytes tiff_claiming(std::uint32_t width, std::uint32_t height,
                    TiffLayout layout = TiffLayout::Strips) {
    Bytes tiff = make_tiff(test_pattern(PixelFormat::Gray8, 2, 2), layout);
    const auto le16 = [&](std::size_t at) { return std::uint32_t(tiff[at] | tiff[at + 1] << 8); };
    std::uint32_t ifd = 0;
    std::memcpy(&ifd, &tiff[4], 4);
    for (std::uint32_t i = 0; i < le16(ifd); ++i) {
        const std::size_t entry = ifd + 2 + i * 12;
        const std::uint32_t tag = le16(entry);
        if (tag != 256 && tag != 257 && tag != 278) continue;
        // Rows per strip (278) grows with the height, so that the one strip stays one strip.
        const std::uint32_t value = tag == 256 ? width : tag == 257 ? height : 0xffffffffu;
        tiff[entry + 2] = 4, tiff[entry + 3] = 0;  // type LONG, count 1
        std::memcpy(&tiff[entry + 8], &value, 4);
    }
    return tiff;
}

TEST(DecodeImage, OversizedDeclaredPixelsAreRefusedBeforeAllocating) {
    // 100 000 × 100 000 RGB would need 30 GB; 16 000 × 16 000 RGB is 768 million samples.
    EXPECT_EQ(decode_error(png_claiming(100000, 100000)),
              "image too large: 100000 x 100000 pixels");
    EXPECT_EQ(decode_error(jpeg_claiming(16000, 16000)), "image too large: 16000 x 16000 pixels");
    EXPECT_EQ(decode_error(bmp_claiming(20000, 20000)), "image too large: 20000 x 20000 pixels");
    EXPECT_EQ(decode_error(tiff_claiming(1u << 31, 1u << 31)),
              "image too large: 2147483648 x 2147483648 pixels");
}

// A PNG's pixel data can come out of its compressed data at most about 1032 times larger (the
// limit of deflate): a 75-byte file declaring 400 MB of pixels is refused before they are
// allocated, a file of plain white at that ratio is still read.
TEST(DecodeImage, PngDeclaringMorePixelsThanItsDataCanHoldIsRefusedBeforeAllocating) {
    EXPECT_EQ(decode_error(png_claiming(16384, 8192)),
              "PNG data too short for 16384 x 8192 pixels");
    PageImage white = test_pattern(PixelFormat::Gray8, 4000, 4000);
    std::fill(white.samples.begin(), white.samples.end(), 255);
    const Bytes png = make_png(white);
    EXPECT_GT(white.samples.size() / png.size(), 500u);
    EXPECT_TRUE(decode_image(png, "white.png").has_value());
}

#ifndef _WIN32
// How much more memory than before the process has held at its peak, in MiB.
long peak_growth_mib(long baseline_kib) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_maxrss - baseline_kib) / 1024;
}

// A few bytes declaring a picture of hundreds of megabytes cost no more than the rows they
// really hold: each file is decoded in a process of its own, which answers with its growth.
// Through its RGBA interface libtiff itself holds one whole strip, here the declared picture's
// 121 MB of palette indices, against almost 1 GB for that picture's pixels.
TEST(DecodeImageDeathTest, TinyFilesDeclaringHugePicturesCostLittleMemory) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "ThreadSanitizer's shadow memory multiplies every byte touched";
#endif
    struct Case {
        const char* name;
        Bytes bytes;
        long limit_mib;
    } cases[] = {
        {"png", png_claiming(12000, 12000), 32},
        {"jpeg", jpeg_claiming(12000, 12000), 32},
        {"tiff", tiff_claiming(20000, 20000), 32},
        {"tiff palette", tiff_claiming(11000, 11000, TiffLayout::Palette), 160},
    };
    for (const auto& [name, bytes, limit_mib] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(
            {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const bool failed = !decode_image(bytes, name).has_value();
                std::exit(failed && peak_growth_mib(usage.ru_maxrss) < limit_mib ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}
#endif

TEST(DecodeImage, DamagedFilesFailWithTheLibraryMessage) {
    const PageImage picture = test_pattern(PixelFormat::Rgb8, 40, 30);
    const Bytes files[] = {make_png(picture), make_jpeg(picture, 80, TJSAMP_444),
                           make_tiff(picture, TiffLayout::Strips), make_bmp(picture)};
    for (const Bytes& file : files) {
        // Truncated to half (the pixel data cut short), and to just the signature.
        Bytes half(file.begin(), file.begin() + std::ptrdiff_t(file.size() / 2));
        EXPECT_FALSE(decode_error(half).empty()) << file[0];
        Bytes head(file.begin(), file.begin() + 4);
        EXPECT_FALSE(decode_error(head).empty()) << file[0];
    }
    Bytes png = make_png(picture);
    png[png.size() / 2] ^= 0xff;  // inside the compressed data: the CRC no longer matches
    EXPECT_EQ(decode_error(png), "IDAT: incorrect data check");
    // A BMP header within the size bound but far beyond its data, with a compression field
    // that names no method (found by fuzzing): refused, not decoded as 100 million zeros.
    Bytes bmp = bmp_claiming(11599895, 9);
    bmp[30] = 3, bmp[31] = 0, bmp[32] = 0xff, bmp[33] = 0xff;
    EXPECT_EQ(decode_error(bmp), "BMP file is truncated");
    for (const char* name : {"empty.png", "empty.jpg", "empty.tif", "empty.bmp"}) {
        EXPECT_FALSE(decode_error({}, name).empty()) << name;
    }
}

}  // namespace

}  // namespace vyk
