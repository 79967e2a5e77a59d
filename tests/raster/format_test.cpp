/*
 * Checks that an image's format is told from its leading bytes first and from the file name's
 * extension only when no signature matches. The signatures are built as strings with embedded zero
 * bytes and turned into byte vectors before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "raster/codecs.h"

namespace vyk {

namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

struct SignatureCase {
    std::string bytes;
    ImageFormat format;
};

using namespace std::string_literals;

TEST(DetectImageFormat, RecognisesSignaturesWhateverTheName) {
    // The s suffix keeps the zero bytes, at which a plain C string would end. The AVIF literal is
    // split because \x1c would otherwise take the f of ftyp as another hex digit.
    const SignatureCase cases[] = {
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, ImageFormat::Png},
        {"\xff\xd8\xff\xe0\0\x10JFIF"s, ImageFormat::Jpeg},
        {"BM\x36\0\0\0"s, ImageFormat::Bmp},
        {"II*\0\x08\0\0\0"s, ImageFormat::Tiff},
        {"MM\0*\0\0\0\x08"s, ImageFormat::Tiff},
        {"GIF89a\1\0\1\0"s, ImageFormat::Gif},
        {"GIF87a\1\0\1\0"s, ImageFormat::Gif},
        {"RIFF\0\0\0\0WEBPVP8 "s, ImageFormat::WebP},
        {"\0\0\1\0\1\0"s, ImageFormat::Ico},
        {"P6\n1 1\n255\n"s, ImageFormat::Pnm},
        {"qoif\0\0"s, ImageFormat::Qoi},
        {"\0\0\0\x1c"
         "ftypavif"s,
         ImageFormat::Avif},
    };
    // The .txt name yields no format by itself, so a match can only come from the bytes.
    for (const SignatureCase& c : cases) {
        EXPECT_EQ(detect_image_format(bytes_of(c.bytes), "picture.txt"), c.format) << c.bytes;
    }
}

TEST(DetectImageFormat, ContentWinsOverTheExtension) {
    EXPECT_EQ(detect_image_format(bytes_of("\xff\xd8\xff\xdb"s), "scan.png"), ImageFormat::Jpeg);
}

TEST(DetectImageFormat, FallsBackToTheExtensionCaseInsensitively) {
    const auto text = bytes_of("not an image at all");
    EXPECT_EQ(detect_image_format(text, "a.TGA"), ImageFormat::Tga);
    // Only the last extension counts; the .png belongs to a directory.
    EXPECT_EQ(detect_image_format(text, "dir.png/a.Jpeg"), ImageFormat::Jpeg);
    EXPECT_EQ(detect_image_format(text, "notes.txt"), std::nullopt);
    EXPECT_EQ(detect_image_format(text, "no_extension"), std::nullopt);
    // Empty content is no error: the name still decides.
    EXPECT_EQ(detect_image_format({}, "empty.tiff"), ImageFormat::Tiff);
}

TEST(DetectImageFormat, LooksAtSixteenBytesOnly) {
    // The WebP tag at bytes 8 … 11 is inside the window; a signature past byte 16 is not.
    std::string late(16, 'x');
    // The signature starts at offset 16, the first byte outside the window.
    late += "\x89PNG\r\n\x1a\n";
    EXPECT_EQ(detect_image_format(bytes_of(late), "x"), std::nullopt);
}

}  // namespace

}  // namespace vyk
