/*
 * Works out an image format from a file's first bytes and turns to the extension of its name only
 * when those bytes match nothing. Fixed signatures are tried first, then the two families a single
 * table entry cannot express, WebP and Netpbm. Content therefore outranks the name: PNG data in a
 * file called scan.jpg is reported as Png. Tga has no signature here, so only the name can yield
 * it.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "raster/codecs.h"

namespace vyk {

namespace {

struct Signature {
    std::size_t offset;
    // Must be built from an sv literal, which keeps embedded zero bytes. From a plain C string the
    // Ico entry would end at its first zero, become empty and match every file.
    std::string_view bytes;
    ImageFormat format;
};

using namespace std::string_view_literals;

// The known signatures at their offsets from the start of the file. None is a prefix of another.
constexpr std::array SIGNATURES = {
    Signature{0, "\x89PNG\r\n\x1a\n"sv, ImageFormat::Png},
    Signature{0, "#?RADIANCE"sv, ImageFormat::Hdr},
    Signature{0, "farbfeld"sv, ImageFormat::Farbfeld},
    Signature{4, "ftypavif"sv, ImageFormat::Avif},
    Signature{0, "GIF87a"sv, ImageFormat::Gif},
    Signature{0, "GIF89a"sv, ImageFormat::Gif},
    Signature{0, "II*\0"sv, ImageFormat::Tiff},
    Signature{0, "MM\0*"sv, ImageFormat::Tiff},
    Signature{0, "II+\0"sv, ImageFormat::Tiff},  // BigTIFF
    Signature{0, "MM\0+"sv, ImageFormat::Tiff},
    Signature{0, "\x76\x2f\x31\x01"sv, ImageFormat::OpenExr},
    Signature{0, "\0\0\1\0"sv, ImageFormat::Ico},
    Signature{0, "qoif"sv, ImageFormat::Qoi},
    Signature{0, "DDS "sv, ImageFormat::Dds},
    Signature{0, "\xff\xd8\xff"sv, ImageFormat::Jpeg},
    Signature{0, "BM"sv, ImageFormat::Bmp},
};

// The length test comes first so that the comparison stays inside the span; the Avif entry, for
// example, needs 4 + 8 = 12 bytes.
bool matches(std::span<const std::uint8_t> bytes, const Signature& signature) {
    if (bytes.size() < signature.offset + signature.bytes.size()) return false;
    // Where char is signed, 0x89 reads as -119 and would not equal the byte 137 without the cast.
    return std::equal(signature.bytes.begin(), signature.bytes.end(),
                      bytes.begin() + signature.offset,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool is_webp(std::span<const std::uint8_t> bytes) {
    // Two matches because bytes 4 to 7 hold a size that differs per file. The format given here is
    // not read by matches.
    return matches(bytes, {0, "RIFF"sv, ImageFormat::WebP}) &&
           matches(bytes, {8, "WEBP"sv, ImageFormat::WebP});
}

// The Netpbm family: "P1" to "P7".
bool is_pnm(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7';
}

struct Extension {
    std::string_view name;
    ImageFormat format;
};

// Lower case and without the dot, since the lookup compares exactly after lowering the name's
// extension.
constexpr std::array EXTENSIONS = {
    Extension{"png", ImageFormat::Png},     Extension{"jpg", ImageFormat::Jpeg},
    Extension{"jpeg", ImageFormat::Jpeg},   Extension{"jpe", ImageFormat::Jpeg},
    Extension{"jfif", ImageFormat::Jpeg},   Extension{"bmp", ImageFormat::Bmp},
    Extension{"tif", ImageFormat::Tiff},    Extension{"tiff", ImageFormat::Tiff},
    Extension{"gif", ImageFormat::Gif},     Extension{"webp", ImageFormat::WebP},
    Extension{"ico", ImageFormat::Ico},     Extension{"pbm", ImageFormat::Pnm},
    Extension{"pgm", ImageFormat::Pnm},     Extension{"ppm", ImageFormat::Pnm},
    Extension{"pnm", ImageFormat::Pnm},     Extension{"pam", ImageFormat::Pnm},
    Extension{"tga", ImageFormat::Tga},     Extension{"dds", ImageFormat::Dds},
    Extension{"hdr", ImageFormat::Hdr},     Extension{"exr", ImageFormat::OpenExr},
    Extension{"ff", ImageFormat::Farbfeld}, Extension{"avif", ImageFormat::Avif},
    Extension{"qoi", ImageFormat::Qoi},
};

}  // namespace

std::optional<ImageFormat> image_format_from_extension(const std::filesystem::path& name) {
    // UTF-8 so that any file name converts; the known extensions are all ASCII.
    const std::u8string utf8 = name.extension().u8string();
    // The extension includes its dot, so "scan." gives one character; an empty one would make
    // substr(1) throw.
    if (utf8.size() < 2) return std::nullopt;
    std::string extension;
    for (char8_t c : std::u8string_view(utf8).substr(1)) {
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const Extension& known : EXTENSIONS) {
        if (known.name == extension) return known.format;
    }
    return std::nullopt;
}

std::optional<ImageFormat> detect_image_format(std::span<const std::uint8_t> first_bytes,
                                               const std::filesystem::path& name) {
    // A signature that ends beyond SIGNATURE_BYTES could never match; Avif and WebP reach
    // furthest, to byte 12.
    const auto head = first_bytes.first(std::min(first_bytes.size(), SIGNATURE_BYTES));
    for (const Signature& signature : SIGNATURES) {
        if (matches(head, signature)) return signature.format;
    }
    if (is_webp(head)) return ImageFormat::WebP;
    if (is_pnm(head)) return ImageFormat::Pnm;
    // Empty or very short input also ends here, and an unknown extension gives nullopt.
    return image_format_from_extension(name);
}

}  // namespace vyk
