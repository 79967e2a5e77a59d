// TIFF through libtiff, read from and written to memory; a file mapped into memory is read in
// place. The common layouts (grey or RGB, with or without alpha, 8 or 16 bits, in strips) are
// read as they are stored; every other layout that libtiff can render (palettes, bilevel, YCbCr,
// CMYK, tiles, separate planes) comes through its RGBA interface as Rgba8. Only the first page of
// a file is read.

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "raster/decoders.h"
#include "raster/sample_access.h"

namespace vyk {

namespace {

struct TiffMessage {
    char text[256] = "";
};

int on_tiff_error(TIFF*, void* user_data, const char* module, const char* format, va_list args) {
    auto* message = static_cast<TiffMessage*>(user_data);
    if (message->text[0] != '\0') return 1;  // the first error names the cause
    char detail[200];
    std::vsnprintf(detail, sizeof detail, format, args);
    std::snprintf(message->text, sizeof message->text, "%s: %s", module ? module : "libtiff",
                  detail);
    return 1;
}

int on_tiff_warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// A file in memory, readable, or growing as libtiff writes it.
struct MemoryFile {
    std::span<const std::uint8_t> input;
    std::vector<std::uint8_t>* output = nullptr;
    std::uint64_t position = 0;

    std::uint64_t size() const { return output ? output->size() : input.size(); }
};

MemoryFile& file_of(thandle_t handle) {
    return *static_cast<MemoryFile*>(handle);
}

tmsize_t read_memory(thandle_t handle, void* buffer, tmsize_t count) {
    MemoryFile& file = file_of(handle);
    if (file.output || count < 0 || file.position >= file.input.size()) return 0;
    const auto n = std::min<std::uint64_t>(std::uint64_t(count), file.input.size() - file.position);
    std::memcpy(buffer, file.input.data() + file.position, n);
    file.position += n;
    return tmsize_t(n);
}

tmsize_t write_memory(thandle_t handle, void* buffer, tmsize_t count) {
    MemoryFile& file = file_of(handle);
    if (!file.output || count < 0) return -1;
    const std::uint64_t end = file.position + std::uint64_t(count);
    try {
        if (end > file.output->size()) file.output->resize(end);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(file.output->data() + file.position, buffer, std::size_t(count));
    file.position = end;
    return count;
}

toff_t seek_memory(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = file_of(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = file.position;
    if (whence == SEEK_END) base = file.size();
    file.position = base + offset;
    return file.position;
}

int close_memory(thandle_t) {
    return 0;
}
toff_t size_memory(thandle_t handle) {
    return file_of(handle).size();
}
// A file being read is mapped onto its bytes, so libtiff reads them in place; libtiff 4.5 also
// misreads some uncompressed tiles when it has to read them through the read procedure.
int map_memory(thandle_t handle, void** base, toff_t* size) {
    MemoryFile& file = file_of(handle);
    if (file.output) return 0;
    *base = const_cast<std::uint8_t*>(file.input.data());
    *size = file.input.size();
    return 1;
}
void unmap_nothing(thandle_t, void*, toff_t) {}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffClose>;

// libtiff may allocate one buffer of at most this size; a strip or tile larger than the
// largest picture we decode is damage, not data.
constexpr tmsize_t MAX_TIFF_ALLOCATION = tmsize_t(MAX_DECODED_SAMPLES) * 2;

using TiffOptions = std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)>;

TiffOptions tiff_options(TiffMessage& message) {
    TiffOptions options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options) return options;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), on_tiff_error, &message);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), on_tiff_warning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), MAX_TIFF_ALLOCATION);
    return options;
}

TiffHandle open_tiff(MemoryFile& file, const char* mode, TiffMessage& message) {
    const TiffOptions options = tiff_options(message);
    if (!options) return nullptr;
    return TiffHandle(TIFFClientOpenExt("memory", mode, &file, read_memory, write_memory,
                                        seek_memory, close_memory, size_memory, map_memory,
                                        unmap_nothing, options.get()));
}

std::unexpected<std::string> failure(const TiffMessage& message, const char* fallback) {
    return std::unexpected(std::string(message.text[0] != '\0' ? message.text : fallback));
}

struct TiffLayout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t samples_per_pixel = 1, bits = 1, photometric = 0, planar = PLANARCONFIG_CONTIG,
                  sample_format = SAMPLEFORMAT_UINT;
    bool tiled = false;
};

TiffLayout layout_of(TIFF* tiff) {
    TiffLayout layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples_per_pixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sample_format);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric)) layout.photometric = 0xffff;
    layout.tiled = TIFFIsTiled(tiff) != 0;
    return layout;
}

// The pixel format of a layout that can be read row by row as stored, if it is one.
std::optional<PixelFormat> plain_format(const TiffLayout& layout) {
    if (layout.tiled || layout.planar != PLANARCONFIG_CONTIG ||
        layout.sample_format != SAMPLEFORMAT_UINT || (layout.bits != 8 && layout.bits != 16)) {
        return std::nullopt;
    }
    const bool wide = layout.bits == 16;
    const bool grey = layout.photometric == PHOTOMETRIC_MINISBLACK ||
                      layout.photometric == PHOTOMETRIC_MINISWHITE;
    if (grey && layout.samples_per_pixel == 1)
        return wide ? PixelFormat::Gray16 : PixelFormat::Gray8;
    if (grey && layout.samples_per_pixel == 2) {
        return wide ? PixelFormat::GrayAlpha16 : PixelFormat::GrayAlpha8;
    }
    if (layout.photometric == PHOTOMETRIC_RGB && layout.samples_per_pixel == 3) {
        return wide ? PixelFormat::Rgb16 : PixelFormat::Rgb8;
    }
    if (layout.photometric == PHOTOMETRIC_RGB && layout.samples_per_pixel == 4) {
        return wide ? PixelFormat::Rgba16 : PixelFormat::Rgba8;
    }
    return std::nullopt;
}

// Grey stored with white as zero: turn the grey samples (not the alpha) around.
template <typename Sample>
void invert_grey(PageImage& image) {
    const std::size_t step = pixel_size(image.format);
    for (std::size_t i = 0; i < image.samples.size(); i += step) {
        std::uint8_t* grey = image.samples.data() + i;
        store_sample<Sample>(grey, static_cast<Sample>(~load_sample<Sample>(grey)));
    }
}

// The rows an uncompressed file can hold at most: no more than its bytes make up. Room for them
// is taken at once, so the pixels are not moved as they grow (a scanned page arrives so).
std::uint32_t rows_held(TIFF* tiff, const TiffLayout& layout, std::size_t row_bytes,
                        std::uint64_t file_bytes) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_NONE || row_bytes == 0) return 0;
    return std::uint32_t(std::min<std::uint64_t>(layout.height, file_bytes / row_bytes));
}

Result<PageImage> read_plain(TIFF* tiff, const TiffLayout& layout, PixelFormat format,
                             const TiffMessage& message, std::uint64_t file_bytes) {
    // The rows are kept as they arrive: compressed strips may declare far more rows than they
    // hold.
    PageImage image = make_image(format, layout.width, 0);
    if (TIFFScanlineSize(tiff) != tmsize_t(image.row_bytes())) {
        return std::unexpected("TIFF row size does not match its pixels");
    }
    image.samples.reserve(std::size_t(rows_held(tiff, layout, image.row_bytes(), file_bytes)) *
                          image.row_bytes());
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        if (TIFFReadScanline(tiff, append_rows(image, 1, layout.height), y) < 0) {
            return failure(message, "TIFF row unreadable");
        }
    }
    if (layout.photometric == PHOTOMETRIC_MINISWHITE) {
        if (layout.bits == 16) {
            invert_grey<std::uint16_t>(image);
        } else {
            invert_grey<std::uint8_t>(image);
        }
    }
    return image;
}

// Rows read through libtiff's RGBA interface at a time.
constexpr std::uint32_t RGBA_BAND_ROWS = 256;

// libtiff's RGBA reading state, ended however the reading ends.
struct RgbaReader {
    TIFFRGBAImage image{};
    bool begun = false;
    ~RgbaReader() {
        if (begun) TIFFRGBAImageEnd(&image);
    }
};

void unpack_rgba(const std::vector<std::uint32_t>& packed, std::uint8_t* out) {
    for (std::size_t i = 0; i < packed.size(); ++i) {
        out[i * 4 + 0] = static_cast<std::uint8_t>(TIFFGetR(packed[i]));
        out[i * 4 + 1] = static_cast<std::uint8_t>(TIFFGetG(packed[i]));
        out[i * 4 + 2] = static_cast<std::uint8_t>(TIFFGetB(packed[i]));
        out[i * 4 + 3] = static_cast<std::uint8_t>(TIFFGetA(packed[i]));
    }
}

// Read in bands of rows that are kept as they arrive, so that a file declaring far more rows
// than its data holds costs only what it holds. libtiff turns a file stored in another
// orientation within each band it reads, so such a file is read as one band.
Result<PageImage> read_through_rgba(TIFF* tiff, const TiffLayout& layout,
                                    const TiffMessage& message) {
    char reason[1024] = "";
    if (!TIFFRGBAImageOK(tiff, reason)) return std::unexpected(std::string(reason));
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    const std::uint32_t band = orientation == ORIENTATION_TOPLEFT ? RGBA_BAND_ROWS : layout.height;
    RgbaReader reader;
    if (!TIFFRGBAImageBegin(&reader.image, tiff, 1, reason)) {
        return std::unexpected(std::string(reason));
    }
    reader.begun = true;
    reader.image.req_orientation = ORIENTATION_TOPLEFT;
    PageImage image = make_image(PixelFormat::Rgba8, layout.width, 0);
    std::vector<std::uint32_t> packed;
    for (std::uint32_t row = 0; row < layout.height; row += band) {
        const std::uint32_t rows = std::min(band, layout.height - row);
        packed.resize(std::size_t(layout.width) * rows);
        reader.image.row_offset = int(row);
        reader.image.col_offset = 0;
        if (!TIFFRGBAImageGet(&reader.image, packed.data(), layout.width, rows)) {
            return failure(message, "TIFF image unreadable");
        }
        unpack_rgba(packed, append_rows(image, rows, layout.height));
    }
    return image;
}

// The first page of an opened file of that many bytes.
Result<PageImage> decode_opened(const TiffHandle& tiff, const TiffMessage& message,
                                std::uint64_t file_bytes) {
    if (!tiff) return failure(message, "not a TIFF file");
    const TiffLayout layout = layout_of(tiff.get());
    const std::optional<PixelFormat> plain = plain_format(layout);
    if (auto size =
            check_image_size(layout.width, layout.height, plain ? channel_count(*plain) : 4);
        !size) {
        return std::unexpected(size.error());
    }
    if (plain) return read_plain(tiff.get(), layout, *plain, message, file_bytes);
    return read_through_rgba(tiff.get(), layout, message);
}

}  // namespace

Result<PageImage> decode_tiff(std::span<const std::uint8_t> bytes) {
    TiffMessage message;
    MemoryFile file{bytes};
    const TiffHandle tiff = open_tiff(file, "r", message);
    return decode_opened(tiff, message, bytes.size());
}

Result<std::vector<std::uint8_t>> encode_tiff(const PageImage& rgba8) {
    if (rgba8.format != PixelFormat::Rgba8)
        return std::unexpected("TIFF encoding needs Rgba8 pixels");
    if (rgba8.width == 0 || rgba8.height == 0) return std::unexpected("image has no pixels");
    std::vector<std::uint8_t> out;
    TiffMessage message;
    MemoryFile file{{}, &out};
    {
        const TiffHandle tiff = open_tiff(file, "w", message);
        if (!tiff) return failure(message, "TIFF writer could not start");
        TIFF* t = tiff.get();
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, rgba8.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, rgba8.height);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
        std::vector<std::uint8_t> row(rgba8.row_bytes());  // libtiff may change the row it writes
        for (std::uint32_t y = 0; y < rgba8.height; ++y) {
            std::memcpy(row.data(), rgba8.samples.data() + y * rgba8.row_bytes(), row.size());
            if (TIFFWriteScanline(t, row.data(), y, 0) < 0) {
                return failure(message, "TIFF row could not be written");
            }
        }
        if (!TIFFFlush(t)) return failure(message, "TIFF could not be written");
    }
    if (message.text[0] != '\0') return std::unexpected(std::string(message.text));
    return out;
}

}  // namespace vyk
