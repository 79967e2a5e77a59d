/*
 * Makes small images in memory and encodes them as PNG, JPEG, TIFF, BMP or GIF bytes for tests
 * that read image files. test_pattern supplies samples that are the same on each run, and the make
 * functions encode a PageImage or a tiny fixed picture. PNG and BMP data arrive through callbacks
 * that append to a byte vector, while TIFF takes a detour through a temporary file. Failures that
 * the PNG, JPEG and TIFF encoders report become a std::runtime_error.
 */
#include "support/image_files.h"

#include <png.h>
#include <stb_image_write.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vyk {

// Samples depend on their index alone. For i = 1, v is 7932: an 8-bit sample gets 7932 mod 256 =
// 252, a 16-bit one (7932 * 257 + 1) mod 65536 = 6909, and a float 932 / 999 = 0.933. Floats stay
// within 0 to 1.
PageImage test_pattern(PixelFormat format, std::uint32_t width, std::uint32_t height) {
    PageImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    image.samples.resize(image.byte_count());
    const std::size_t count = image.samples.size() / sample_size(format);
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint32_t>(i * 7919 + 13);
        std::uint8_t* at = image.samples.data() + i * sample_size(format);
        if (sample_size(format) == 1) {
            *at = static_cast<std::uint8_t>(v);
        } else if (sample_size(format) == 2) {
            const auto s = static_cast<std::uint16_t>(v * 257 + i);
            // The samples are a byte buffer, so wider values are copied in, in native byte order,
            // instead of being written through a cast pointer.
            std::memcpy(at, &s, 2);
        } else {
            const float f = float(v % 1000) / 999.0f;
            std::memcpy(at, &f, 4);
        }
    }
    return image;
}

namespace {

struct PngOut {
    Bytes bytes;
};

// libpng calls this many times for one image, so the data is appended.
void append_png(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + size);
}

// Has to exist although there is nothing to flush: given no flush function, libpng falls back to
// one that treats the io pointer as a FILE.
void flush_png(png_structp) {}

Bytes write_png(int width, int height, int bit_depth, int color_type, bool interlaced,
                const std::vector<const std::uint8_t*>& rows,
                const std::vector<png_color>& palette = {},
                const std::vector<png_byte>& transparency = {}) {
    PngOut out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. `out` is
    // declared before this point, so the throw destroys it normally.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write a fixture");
    }
    png_set_write_fn(png, &out, append_png, flush_png);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bit_depth, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette and its transparency have to be set before png_write_info, which writes them out
    // ahead of the pixels.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!transparency.empty()) {
        png_set_tRNS(png, info, transparency.data(), int(transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // PNG stores 16-bit samples with the high byte first: 0x1234 lies in little-endian memory as
    // 34 12 and has to be written as 12 34.
    if (bit_depth == 16 && std::endian::native == std::endian::little) png_set_swap(png);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A member is not moved implicitly on return, so without std::move the bytes would be copied.
    return std::move(out.bytes);
}

// The pointers lead into image.samples, so the image has to outlive them and must not be resized
// meanwhile.
std::vector<const std::uint8_t*> rows_of(const PageImage& image) {
    std::vector<const std::uint8_t*> rows;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        rows.push_back(image.samples.data() + y * image.row_bytes());
    }
    return rows;
}

}  // namespace

Bytes make_png(const PageImage& image, bool interlaced) {
    // Indexed by channel count minus one, so three channels pick RGB. Float samples would ask for
    // a bit depth of 32, which libpng refuses, and the call then throws.
    static constexpr int COLOR_TYPES[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                          PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    return write_png(int(image.width), int(image.height), int(sample_size(image.format)) * 8,
                     COLOR_TYPES[channel_count(image.format) - 1], interlaced, rows_of(image));
}

Bytes make_palette_png() {
    const std::uint8_t row[] = {0, 1, 2};
    // Three pixels: opaque red, fully transparent green and blue. The transparency list is shorter
    // than the palette, and entries past its end count as opaque.
    return write_png(3, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {row},
                     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {255, 0});
}

Bytes make_bilevel_png() {
    // One bit per pixel, highest bit first: the row starts black and alternates with white.
    const std::uint8_t row[] = {0b01010101};
    return write_png(8, 1, 1, PNG_COLOR_TYPE_GRAY, false, {row});
}

// Formats other than Gray8 are read as 8-bit RGB, so the image has to be Gray8 or Rgb8.
// `subsampling` has no effect on grey. The pitch of 0 means rows without padding.
Bytes make_jpeg(const PageImage& image, int quality, int subsampling) {
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool grey = image.format == PixelFormat::Gray8;
    if (tjCompress2(handle, image.samples.data(), int(image.width), 0, int(image.height),
                    grey ? TJPF_GRAY : TJPF_RGB, &out, &size, grey ? TJSAMP_GRAY : subsampling,
                    quality, 0) != 0) {
        tjDestroy(handle);
        throw std::runtime_error("TurboJPEG failed to write a fixture");
    }
    Bytes bytes(out, out + size);
    // TurboJPEG allocated the buffer itself because `out` was null, so it is freed with tjFree
    // once the bytes are copied.
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

// The random number in the file name keeps test processes that run side by side from writing to
// the same file.
Bytes make_tiff(const PageImage& image, TiffLayout layout) {
    // libtiff writes through a file; the fixture is read back from it.
    const auto path = std::filesystem::temp_directory_path() /
                      ("vyk-fixture-" + std::to_string(std::random_device()()) + ".tif");
#ifdef _WIN32
    TIFF* tiff = TIFFOpenW(path.c_str(), "w");  // paths are wide on Windows
#else
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
#endif
    if (!tiff) throw std::runtime_error("libtiff could not create a fixture");
    const std::uint32_t channels = channel_count(image.format);
    const std::uint16_t bits = std::uint16_t(sample_size(image.format) * 8);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION,
                 layout == TiffLayout::Tiles ? COMPRESSION_NONE : COMPRESSION_LZW);
    if (channels == 2 || channels == 4) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // The layout overrides what the channel count suggests; at most one of the two cases below
    // applies.
    std::uint16_t photometric = channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (layout == TiffLayout::MinIsWhite) photometric = PHOTOMETRIC_MINISWHITE;
    if (layout == TiffLayout::Palette) photometric = PHOTOMETRIC_PALETTE;
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    std::vector<std::uint16_t> map(256);
    // Spreads 0..255 over the 16-bit range of a colour map, as 255 * 257 = 65535. The same ramp
    // serves red, green and blue, so index i reads back as grey i.
    for (std::size_t i = 0; i < 256; ++i)
        map[i] = std::uint16_t(i * 257);
    if (layout == TiffLayout::Palette) {
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    }
    // Minimum-is-white stores the inverted grey, so the picture reads back as `image`.
    PageImage stored = image;
    if (layout == TiffLayout::MinIsWhite) {
        // Steps by whole pixels but inverts the first sample alone, so an alpha channel keeps its
        // value. Inverting both bytes of a 16-bit sample equals 65535 - v in either byte order:
        // 0x1234 becomes 0xEDCB.
        for (std::size_t i = 0; i < stored.samples.size(); i += pixel_size(image.format)) {
            for (std::size_t b = 0; b < sample_size(image.format); ++b) {
                stored.samples[i + b] = std::uint8_t(~stored.samples[i + b]);
            }
        }
    }
    bool ok = true;
    if (layout == TiffLayout::Tiles) {
        // TIFF requires tile sides that are multiples of 16.
        constexpr std::uint32_t TILE = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, TILE);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, TILE);
        const std::size_t px = pixel_size(image.format);
        std::vector<std::uint8_t> tile(TILE * TILE * px);
        for (std::uint32_t ty = 0; ty < image.height; ty += TILE) {
            for (std::uint32_t tx = 0; tx < image.width; tx += TILE) {
                // Edge tiles are stored at full size. In an image 20 pixels wide the second tile
                // has 4 columns of picture, and clearing it keeps pixels of the previous tile out
                // of the other 12.
                std::fill(tile.begin(), tile.end(), 0);
                for (std::uint32_t y = ty; y < std::min(image.height, ty + TILE); ++y) {
                    for (std::uint32_t x = tx; x < std::min(image.width, tx + TILE); ++x) {
                        std::memcpy(&tile[((y - ty) * TILE + (x - tx)) * px],
                                    &stored.samples[y * stored.row_bytes() + x * px], px);
                    }
                }
                // After the first failure `ok` stays false and no more tiles are written.
                ok = ok && TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4u);
        // Rows go in ascending order, since libtiff cannot write at random places within a
        // compressed strip.
        for (std::uint32_t y = 0; y < image.height; ++y) {
            ok = ok &&
                 TIFFWriteScanline(tiff, stored.samples.data() + y * stored.row_bytes(), y, 0) >= 0;
        }
    }
    // Closing writes the last strip and the directory, so it has to come before the file is read.
    TIFFClose(tiff);
    std::ifstream file(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();  // Windows removes no file that is still open
    std::filesystem::remove(path);
    // Checked after the removal, so a failed write leaves no temporary file behind.
    if (!ok) throw std::runtime_error("libtiff failed to write a fixture");
    return bytes;
}

namespace {
void append_bytes(void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}
}  // namespace

// stb_image_write reads one byte per channel with no row padding, so the image needs an 8-bit
// format.
Bytes make_bmp(const PageImage& image) {
    Bytes bytes;
    stbi_write_bmp_to_func(append_bytes, &bytes, int(image.width), int(image.height),
                           int(channel_count(image.format)), image.samples.data());
    return bytes;
}

Bytes make_gif() {
    // GIF89a, 1 × 1, a two-colour global table, one image with an LZW stream of one pixel.
    return {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0,    0,    0, 255, 255,
            255, 0x2c, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3b};
}

// Binary mode keeps Windows from writing a carriage return before each 0x0A byte. An existing file
// is replaced.
void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace vyk
