// JPEG through libjpeg-turbo: decoding through its libjpeg interface, row by row; encoding
// through its TurboJPEG interface.

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>

#include "raster/decoders.h"
#include "raster/jpeg_strips.h"
#include "raster/parallel_rows.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace vyk {

namespace {

struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

std::unexpected<std::string> tj_error(const TjHandle& handle) {
    return std::unexpected(std::string(tjGetErrorStr2(handle.get())));
}

// Adobe writes CMYK JPEGs with inverted samples (255 = no ink), which is what almost every
// CMYK JPEG in circulation carries; the product of each inverted colour with the inverted
// black gives the RGB value.
void rgb_from_inverted_cmyk(const std::uint8_t* cmyk, std::uint8_t* rgb, std::uint32_t pixels) {
    for (std::uint32_t i = 0; i < pixels; ++i) {
        const unsigned k = cmyk[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[i * 3 + c] = static_cast<std::uint8_t>((cmyk[i * 4 + c] * k + 127) / 255);
        }
    }
}

// libjpeg reports errors by longjmp, so, as for PNG, the function that calls setjmp keeps its
// state in a record owned by its caller and holds no object with a destructor.
struct JpegErrors {
    jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is one to the record
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = "libjpeg error";
};

[[noreturn]] void on_jpeg_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->text);
    std::longjmp(errors->jump, 1);
}

// A warning (a truncated or damaged stream that libjpeg would patch over) counts as a failure
// too: such a file is unreadable, not a page with a grey band.
void on_jpeg_message(j_common_ptr info, int level) {
    if (level < 0) on_jpeg_error(info);
}

struct JpegReadState {
    JpegErrors errors;
    jpeg_decompress_struct info{};
    bool created = false;
    Result<void> size = {};
    PageImage image;
    std::vector<std::uint8_t> cmyk_row;
    ~JpegReadState() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool is_cmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Decodes row by row into an image that grows as rows arrive, so that a file whose header
// declares a huge picture costs only the rows its data really holds.
bool read_jpeg(std::span<const std::uint8_t> bytes, JpegReadState& state) {
    if (setjmp(state.errors.jump)) return false;
    jpeg_decompress_struct& info = state.info;
    info.err = jpeg_std_error(&state.errors.manager);
    state.errors.manager.error_exit = on_jpeg_error;
    state.errors.manager.emit_message = on_jpeg_message;
    jpeg_create_decompress(&info);
    state.created = true;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = is_cmyk(info.jpeg_color_space);
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    const std::uint32_t channels = grey ? 1 : cmyk ? 4 : 3;
    state.size = check_image_size(info.image_width, info.image_height, channels);
    if (!state.size) return false;
    jpeg_start_decompress(&info);
    state.image = make_image(grey ? PixelFormat::Gray8 : PixelFormat::Rgb8, info.output_width, 0);
    if (cmyk) state.cmyk_row.resize(std::size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* row = append_rows(state.image, 1, info.output_height);
        JSAMPROW target = cmyk ? state.cmyk_row.data() : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) rgb_from_inverted_cmyk(state.cmyk_row.data(), row, info.output_width);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

Result<PageImage> decode_jpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > ULONG_MAX) return std::unexpected("file too large");
    JpegReadState state;
    const bool ok = read_jpeg(bytes, state);
    if (!state.size) return std::unexpected(state.size.error());
    if (!ok) return std::unexpected(std::string(state.errors.text));
    return std::move(state.image);
}

namespace {
// JPEG cuts pixels into 8 × 8 blocks; with every component at full resolution an MCU is one
// block, for grey and colour alike.
constexpr std::uint32_t MCU_SIZE = 8;

// About half a megapixel a strip: a 300 dpi A4 page gives 17 strips, enough for a save to
// spread its pages' strips evenly over the cores, while the encoder's setup per strip stays
// small against its work.
constexpr std::uint32_t STRIP_MCUS = 8192;

// The restart interval is a 16-bit count of MCUs.
constexpr std::uint32_t MAX_RESTART_INTERVAL = 65535;

// libjpeg's own limit of either side; the joined height is checked against it since no strip
// encoder sees the whole height.
constexpr std::uint32_t MAX_JPEG_DIMENSION = 65500;

std::uint32_t mcus_per_row(std::uint32_t width) {
    return std::max<std::uint32_t>(1, width / MCU_SIZE + (width % MCU_SIZE != 0));
}

std::uint16_t read_u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint16_t(bytes[at] << 8 | bytes[at + 1]);
}

void write_u16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = std::uint8_t(value >> 8);
    bytes[at + 1] = std::uint8_t(value);
}

// Where the parts of one strip's JPEG lie: the frame's height field, the scan header, and the
// entropy-coded data between the scan header and the closing EOI.
struct StripLayout {
    std::size_t height_at = 0;
    std::size_t scan_header_at = 0;
    std::size_t data_begin = 0;
    std::size_t data_end = 0;
};

std::optional<StripLayout> find_strip_layout(const std::vector<std::uint8_t>& jpeg) {
    const std::size_t n = jpeg.size();
    if (n < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[n - 2] != 0xFF || jpeg[n - 1] != 0xD9) {
        return std::nullopt;
    }
    StripLayout layout;
    bool frame = false;
    for (std::size_t at = 2; at + 4 <= n - 2;) {
        if (jpeg[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = read_u16(jpeg, at + 2);
        if (length < 2 || at + 2 + length > n - 2) return std::nullopt;
        if (marker == 0xC0 && length >= 7) {
            layout.height_at = at + 5;  // after the length and the sample precision
            frame = true;
        } else if (marker == 0xDA) {
            if (!frame) return std::nullopt;
            layout.scan_header_at = at;
            layout.data_begin = at + 2 + length;
            layout.data_end = n - 2;
            return layout;
        }
        at += 2 + length;
    }
    return std::nullopt;
}
}  // namespace

JpegStrips plan_jpeg_strips(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t per_row = mcus_per_row(width);
    const std::uint32_t mcu_rows = std::clamp<std::uint32_t>(
        STRIP_MCUS / per_row, 1, std::max<std::uint32_t>(1, MAX_RESTART_INTERVAL / per_row));
    JpegStrips plan;
    plan.rows_per_strip = mcu_rows * MCU_SIZE;
    plan.count =
        std::max<std::uint32_t>(1, (height + plan.rows_per_strip - 1) / plan.rows_per_strip);
    return plan;
}

StripRows strip_rows(const JpegStrips& plan, std::uint32_t height, std::uint32_t index) {
    const auto first =
        std::uint32_t(std::min<std::uint64_t>(height, std::uint64_t(index) * plan.rows_per_strip));
    return {first, std::min(plan.rows_per_strip, height - first)};
}

Result<std::vector<std::uint8_t>> encode_jpeg_rows(const PageImage& gray8_or_rgb8,
                                                   std::uint32_t first_row, std::uint32_t rows,
                                                   int quality) {
    const PageImage& image = gray8_or_rgb8;
    const bool grey = image.format == PixelFormat::Gray8;
    if (!grey && image.format != PixelFormat::Rgb8) {
        return std::unexpected("JPEG encoding needs Gray8 or Rgb8 pixels");
    }
    if (image.width > INT_MAX || rows > INT_MAX) return std::unexpected("image too large");
    if (first_row > image.height || rows > image.height - first_row) {
        return std::unexpected("JPEG rows outside the image");
    }
    TjHandle handle(tjInitCompress());
    if (!handle) return std::unexpected(std::string(tjGetErrorStr2(nullptr)));
    unsigned char* out = nullptr;
    unsigned long out_size = 0;
    // No flags: baseline Huffman coding with the standard tables (never optimised, so every
    // strip codes with the same tables), the standard quantisation tables scaled by the
    // quality factor, and the accurate integer DCT.
    const unsigned char* pixels = image.samples.data() + std::size_t(first_row) * image.row_bytes();
    if (tjCompress2(handle.get(), pixels, int(image.width), 0, int(rows),
                    grey ? TJPF_GRAY : TJPF_RGB, &out, &out_size, grey ? TJSAMP_GRAY : TJSAMP_444,
                    std::clamp(quality, 1, 100), 0) != 0) {
        tjFree(out);
        return tj_error(handle);
    }
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(out, tjFree);
    return std::vector<std::uint8_t>(out, out + out_size);
}

Result<std::vector<std::uint8_t>> join_jpeg_strips(std::vector<std::vector<std::uint8_t>> strips,
                                                   std::uint32_t width, std::uint32_t height,
                                                   const JpegStrips& plan) {
    if (strips.size() == 1) return std::move(strips.front());
    if (strips.empty() || strips.size() != plan.count)
        return std::unexpected("JPEG strips missing");
    if (height > MAX_JPEG_DIMENSION) {
        return std::unexpected("Maximum supported image dimension is 65500 pixels");
    }
    std::vector<StripLayout> layouts;
    std::size_t size = 6 + 2;  // the restart interval definition and the closing EOI
    for (const auto& strip : strips) {
        auto layout = find_strip_layout(strip);
        if (!layout) return std::unexpected("unexpected JPEG strip from the encoder");
        layouts.push_back(*layout);
        size += layout->data_end - layout->data_begin + 2;
    }
    const std::vector<std::uint8_t>& first = strips.front();
    const StripLayout& head = layouts.front();
    size += head.data_begin;

    std::vector<std::uint8_t> joined;
    joined.reserve(size);
    joined.insert(joined.end(), first.begin(), first.begin() + std::ptrdiff_t(head.scan_header_at));
    write_u16(joined, head.height_at, height);
    // DRI sits right before the scan header, where libjpeg itself writes it.
    const std::uint32_t interval = mcus_per_row(width) * (plan.rows_per_strip / MCU_SIZE);
    joined.insert(joined.end(), {0xFF, 0xDD, 0x00, 0x04, 0, 0});
    write_u16(joined, joined.size() - 2, interval);
    joined.insert(joined.end(), first.begin() + std::ptrdiff_t(head.scan_header_at),
                  first.begin() + std::ptrdiff_t(head.data_end));
    for (std::size_t k = 1; k < strips.size(); ++k) {
        joined.push_back(0xFF);
        joined.push_back(std::uint8_t(0xD0 + (k - 1) % 8));
        joined.insert(joined.end(), strips[k].begin() + std::ptrdiff_t(layouts[k].data_begin),
                      strips[k].begin() + std::ptrdiff_t(layouts[k].data_end));
        strips[k] = {};
    }
    joined.push_back(0xFF);
    joined.push_back(0xD9);
    return joined;
}

Result<std::vector<std::uint8_t>> encode_jpeg(const PageImage& gray8_or_rgb8, int quality) {
    const PageImage& image = gray8_or_rgb8;
    const JpegStrips plan = plan_jpeg_strips(image.width, image.height);
    std::vector<Result<std::vector<std::uint8_t>>> encoded(plan.count);
    parallel_rows(plan.count, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            const StripRows rows = strip_rows(plan, image.height, std::uint32_t(k));
            encoded[k] = encode_jpeg_rows(image, rows.first, rows.count, quality);
        }
    });
    std::vector<std::vector<std::uint8_t>> strips;
    strips.reserve(plan.count);
    for (Result<std::vector<std::uint8_t>>& strip : encoded) {
        if (!strip) return std::unexpected(strip.error());
        strips.push_back(std::move(*strip));
    }
    return join_jpeg_strips(std::move(strips), image.width, image.height, plan);
}

}  // namespace vyk
