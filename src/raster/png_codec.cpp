// PNG through libpng. libpng reports errors by longjmp, so every function that calls setjmp
// keeps its state in a record owned by its caller: no object with a destructor lives in a
// frame that the jump returns to.

#include <png.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <variant>

#include "platform/new_file.h"
#include "platform/os_error.h"
#include "raster/convert.h"
#include "raster/decoders.h"

namespace vyk {

namespace {

struct PngMessage {
    char text[256] = "libpng error";
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message) {
    auto* target = static_cast<PngMessage*>(png_get_error_ptr(png));
    std::snprintf(target->text, sizeof target->text, "%s", message);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

struct PngReadState {
    PngMessage message;
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    PageImage image;
    std::vector<png_bytep> rows;
    Result<void> size = {};
};

void read_from_memory(png_structp png, png_bytep out, std::size_t count) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (count > state->bytes.size() - state->offset) png_error(png, "unexpected end of file");
    std::memcpy(out, state->bytes.data() + state->offset, count);
    state->offset += count;
}

// Samples come out as they are stored (no gamma), palettes and low bit depths widened to 8
// bits, transparency chunks turned into alpha, 16-bit samples in the machine's byte order.
void request_plain_samples(png_structp png, png_infop info) {
    const int color_type = png_get_color_type(png, info);
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if constexpr (std::endian::native == std::endian::little) {
        if (png_get_bit_depth(png, info) == 16) png_set_swap(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

PixelFormat format_of(int color_type, int bit_depth) {
    const bool wide = bit_depth == 16;
    switch (color_type) {
        case PNG_COLOR_TYPE_GRAY:
            return wide ? PixelFormat::Gray16 : PixelFormat::Gray8;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return wide ? PixelFormat::GrayAlpha16 : PixelFormat::GrayAlpha8;
        case PNG_COLOR_TYPE_RGB:
            return wide ? PixelFormat::Rgb16 : PixelFormat::Rgb8;
        default:
            return wide ? PixelFormat::Rgba16 : PixelFormat::Rgba8;
    }
}

// Deflate makes at most about 1032 bytes of one: its longest match, 258 bytes, costs two bits at
// best.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1032;

// Whether the compressed data (at most the whole file) can hold the rows the header declares,
// each with its filter byte; fails with the error text when it cannot. Looked at before any
// pixel is allocated, so that a few bytes cannot cost the memory and time of a huge picture.
Result<void> check_data_holds_rows(std::uint64_t stored_row_bytes, png_uint_32 width,
                                   png_uint_32 height, std::size_t file_size) {
    const std::uint64_t stored = (stored_row_bytes + 1) * height;
    if (stored <= MAX_DEFLATE_RATIO * file_size) return {};
    return std::unexpected("PNG data too short for " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels");
}

bool read_png(png_structp png, png_infop info, PngReadState& state) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &state, read_from_memory);
    png_read_info(png, info);
    const std::uint64_t stored_row_bytes = png_get_rowbytes(png, info);  // as in the file
    request_plain_samples(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const PixelFormat format =
        format_of(png_get_color_type(png, info), png_get_bit_depth(png, info));
    state.size = check_image_size(width, height, channel_count(format));
    if (state.size) {
        state.size = check_data_holds_rows(stored_row_bytes, width, height, state.bytes.size());
    }
    if (!state.size) return false;
    state.image = make_image(format, width, height);
    if (png_get_rowbytes(png, info) != state.image.row_bytes()) png_error(png, "bad row size");
    state.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        state.rows[y] = state.image.samples.data() + y * state.image.row_bytes();
    }
    png_read_image(png, state.rows.data());
    png_read_end(png, nullptr);
    return true;
}

struct PngWriteState {
    PngMessage message;
    std::vector<std::uint8_t> out;
    bool out_of_memory = false;
    platform::NewFile* file = nullptr;  // when given, the bytes go there instead of into `out`
    int file_error = 0;                 // the system's error code of a failed write
};

void write_to_file(png_structp png, png_bytep data, std::size_t count) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    std::optional<platform::OsError> error = state->file->write({data, count});
    if (!error) return;
    state->file_error = error->code;
    png_error(png, "the file could not be written");
}

void write_to_memory(png_structp png, png_bytep data, std::size_t count) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    try {
        state->out.insert(state->out.end(), data, data + count);
    } catch (const std::bad_alloc&) {
        state->out_of_memory = true;
    }
    if (state->out_of_memory) png_error(png, "not enough memory to encode the image");
}

void flush_nothing(png_structp) {}

int png_color_type(PixelFormat format) {
    switch (channel_count(format)) {
        case 1:
            return PNG_COLOR_TYPE_GRAY;
        case 2:
            return PNG_COLOR_TYPE_GRAY_ALPHA;
        case 3:
            return PNG_COLOR_TYPE_RGB;
        default:
            return PNG_COLOR_TYPE_RGB_ALPHA;
    }
}

bool write_png(png_structp png, png_infop info, const PageImage& image, PngCompression compression,
               PngWriteState& state) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &state, state.file ? write_to_file : write_to_memory, flush_nothing);
    if (compression == PngCompression::Stored) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, Z_NO_COMPRESSION);
    }
    png_set_IHDR(png, info, image.width, image.height, int(sample_size(image.format)) * 8,
                 png_color_type(image.format), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if constexpr (std::endian::native == std::endian::little) {
        if (sample_size(image.format) == 2) png_set_swap(png);
    }
    for (std::uint32_t y = 0; y < image.height; ++y) {
        png_write_row(png, image.samples.data() + y * image.row_bytes());
    }
    png_write_end(png, nullptr);
    return true;
}

// The libpng records of one read or write, released however the call ends.
struct PngHandles {
    bool reading;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngHandles(bool read, PngMessage& message) : reading(read) {
        png = reading ? png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error,
                                               on_png_warning)
                      : png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, on_png_error,
                                                on_png_warning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngHandles() {
        if (!png) return;
        if (reading) {
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        } else {
            png_destroy_write_struct(&png, info ? &info : nullptr);
        }
    }
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;
};

bool is_float(PixelFormat format) {
    return format == PixelFormat::Rgb32F || format == PixelFormat::Rgba32F;
}

}  // namespace

Result<PageImage> decode_png(std::span<const std::uint8_t> bytes) {
    PngReadState state;
    state.bytes = bytes;
    PngHandles handles(true, state.message);
    if (!handles.info) return std::unexpected("libpng could not start");
    const bool ok = read_png(handles.png, handles.info, state);
    if (!state.size) return std::unexpected(state.size.error());
    if (!ok) return std::unexpected(std::string(state.message.text));
    return std::move(state.image);
}

// Float images are written as 8-bit, with or without alpha.
PageImage eight_bit(const PageImage& image) {
    return image.format == PixelFormat::Rgb32F ? to_rgb8(image) : to_rgba8(image);
}

// Writes the PNG of an integer image into the state's memory or file.
Result<void> write_png_to(const PageImage& image, PngCompression compression,
                          PngWriteState& state) {
    if (image.width == 0 || image.height == 0) return std::unexpected("image has no pixels");
    PngHandles handles(false, state.message);
    if (!handles.info) return std::unexpected("libpng could not start");
    if (write_png(handles.png, handles.info, image, compression, state)) return {};
    if (state.file_error != 0) return std::unexpected(platform::os_error_text(state.file_error));
    return std::unexpected(std::string(state.message.text));
}

Result<std::vector<std::uint8_t>> encode_png(const PageImage& image, PngCompression compression) {
    if (is_float(image.format)) return encode_png(eight_bit(image), compression);
    PngWriteState state;
    if (auto written = write_png_to(image, compression, state); !written) {
        return std::unexpected(written.error());
    }
    return std::move(state.out);
}

Result<void> write_png_file(const PageImage& image, const std::filesystem::path& path,
                            PngCompression compression) {
    if (is_float(image.format)) return write_png_file(eight_bit(image), path, compression);
    // Checked before the file is made, so that an image without pixels leaves no empty file.
    if (image.width == 0 || image.height == 0) return std::unexpected("image has no pixels");
    auto made = platform::NewFile::create(path);
    if (auto* error = std::get_if<platform::OsError>(&made)) return std::unexpected(error->text());
    auto& file = std::get<platform::NewFile>(made);
    PngWriteState state;
    state.file = &file;
    if (auto written = write_png_to(image, compression, state); !written) return written;
    if (auto error = file.close()) return std::unexpected(error->text());
    return {};
}

}  // namespace vyk
