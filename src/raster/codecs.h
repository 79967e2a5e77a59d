#pragma once
// Reading and writing image files: format recognition, decoding into a PageImage, and the
// encoders the save job and the screenshot need. Errors come back as the codec library's own
// message text; nothing here throws or ends the program on bad input.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"
#include "raster/page_image.h"

namespace vyk {

// Every format we recognise. Only Png, Jpeg, Bmp and Tiff decode; the others are known so that
// a GIF or WebP is refused as such rather than read as something else.
enum class ImageFormat {
    Png,
    Jpeg,
    Bmp,
    Tiff,
    Gif,
    WebP,
    Ico,
    Pnm,
    Tga,
    Dds,
    Hdr,
    OpenExr,
    Farbfeld,
    Avif,
    Qoi,
};

// How many leading bytes format recognition looks at.
inline constexpr std::size_t SIGNATURE_BYTES = 16;

// A decoded picture may hold at most this many samples (width × height × channels): 2^29, which
// keeps a 1200 dpi A4 colour page (about 418 million samples) and refuses sizes whose pixels,
// with the Rgb8 copy and the thumbnail made from them, would not fit into memory.
inline constexpr std::uint64_t MAX_DECODED_SAMPLES = std::uint64_t(1) << 29;

// The largest image file that is read: the pixels of the largest decoded picture, 16 bits a
// sample, take 1 GiB uncompressed; twice that leaves room for further pages and metadata.
inline constexpr std::uintmax_t MAX_IMAGE_FILE_BYTES = MAX_DECODED_SAMPLES * 4;

// The format named by the first bytes of a file (at most SIGNATURE_BYTES are looked at), or
// else by the extension of its name; none when neither is known.
std::optional<ImageFormat> detect_image_format(std::span<const std::uint8_t> first_bytes,
                                               const std::filesystem::path& name);

// The format the extension of a file name stands for (case-insensitive); none when unknown.
std::optional<ImageFormat> image_format_from_extension(const std::filesystem::path& name);

// Decodes a whole file's bytes into the pixel format that matches the file (8- or 16-bit,
// grey or colour, with or without alpha). The name decides the format only when the content
// has no known signature.
Result<PageImage> decode_image(std::span<const std::uint8_t> bytes,
                               const std::filesystem::path& name);

// Decodes the regular file at path (at most MAX_IMAGE_FILE_BYTES) as decode_image decodes its
// bytes. A TIFF is read in place from the file mapped into memory, without a copy of its bytes;
// the file must then keep its size while it is read, so this is for files of the program's own
// (a scanned page), not for files the user chose.
Result<PageImage> decode_image_file(const std::filesystem::path& path);

// How hard the PNG encoder works on the size of the file. Default is libpng's own choice;
// Stored writes the rows as they are, unfiltered and uncompressed, for a file that lives only
// while another program reads it: sensor noise makes every compression of a scanned page slow
// and nearly useless, and copying the rows costs a small fraction of even the fastest level.
enum class PngCompression { Default, Stored };

// PNG of any integer pixel format; float images are written as 8-bit.
Result<std::vector<std::uint8_t>> encode_png(const PageImage& image,
                                             PngCompression compression = PngCompression::Default);
// The same PNG written straight into a new file at `path` through a buffer of 8 KiB, so that no
// copy of the file is held in memory. What stands under that name is removed first and no link
// is followed (platform/new_file.h), so the bytes never land anywhere else. A file error gives
// the system's error text.
Result<void> write_png_file(const PageImage& image, const std::filesystem::path& path,
                            PngCompression compression = PngCompression::Default);

// Baseline JPEG with the standard tables scaled for quality (1 … 100), every component at full
// resolution. The image must be Gray8 or Rgb8.
Result<std::vector<std::uint8_t>> encode_jpeg(const PageImage& gray8_or_rgb8, int quality);

// TIFF and BMP of an Rgba8 image (the window screenshot).
Result<std::vector<std::uint8_t>> encode_tiff(const PageImage& rgba8);
Result<std::vector<std::uint8_t>> encode_bmp(const PageImage& rgba8);

}  // namespace vyk
