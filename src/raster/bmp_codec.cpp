// BMP through stb_image and stb_image_write.

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "raster/decoders.h"

namespace vyk {

namespace {

std::uint32_t little_endian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + std::size_t(i)];
    return value;
}

// Whether a BMP holds all the rows its header declares. stb_image reads missing bytes as zeros,
// which would turn a truncated file into a page with a black band, and it decodes no
// run-length data, so every BMP it reads has rows of a fixed size. Called once the size is
// known to be bounded, so the products below cannot overflow.
bool has_all_rows(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t FILE_HEADER = 14;
    if (bytes.size() < FILE_HEADER + 16) return false;
    const std::uint32_t header_size = little_endian(bytes, FILE_HEADER, 4);
    const bool core = header_size == 12;  // the old OS/2 header with 16-bit sizes
    if (!core && bytes.size() < FILE_HEADER + 20) return false;
    const std::uint64_t width = little_endian(bytes, 18, core ? 2 : 4);
    const std::uint32_t stored_height = little_endian(bytes, core ? 20 : 22, core ? 2 : 4);
    // A negative height marks rows stored top-down.
    const std::int64_t signed_height = core ? stored_height : std::int32_t(stored_height);
    const auto height = std::uint64_t(std::abs(signed_height));
    const std::uint32_t bits = little_endian(bytes, core ? 24 : 28, 2);
    const std::uint64_t row = (bits * width + 31) / 32 * 4;
    const std::uint64_t offset = little_endian(bytes, 10, 4);
    return offset + row * height <= bytes.size();
}

}  // namespace

Result<PageImage> decode_bmp(std::span<const std::uint8_t> bytes) {
    // stb_image would try its other decoders on anything that is not a BMP.
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::unexpected("not a BMP file");
    }
    if (bytes.size() > INT_MAX) return std::unexpected("file too large");
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return std::unexpected(std::string(stbi_failure_reason()));
    }
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4) {
        return std::unexpected("BMP header describes no pixels");
    }
    // The bound is taken for four channels: stb_image may widen a palette to RGBA.
    if (auto size = check_image_size(std::uint32_t(width), std::uint32_t(height), 4); !size) {
        return std::unexpected(size.error());
    }
    if (!has_all_rows(bytes)) return std::unexpected("BMP file is truncated");
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 0),
        stbi_image_free);
    if (!pixels) return std::unexpected(std::string(stbi_failure_reason()));
    if (channels < 1 || channels > 4) return std::unexpected("BMP decoded to no known layout");
    constexpr PixelFormat FORMATS[] = {PixelFormat::Gray8, PixelFormat::GrayAlpha8,
                                       PixelFormat::Rgb8, PixelFormat::Rgba8};
    PageImage image;
    image.format = FORMATS[channels - 1];
    image.width = std::uint32_t(width);
    image.height = std::uint32_t(height);
    image.samples.assign(pixels.get(), pixels.get() + image.byte_count());
    return image;
}

namespace {

struct BmpWriteState {
    std::vector<std::uint8_t> out;
    bool out_of_memory = false;
};

void append_bytes(void* context, void* data, int size) {
    auto* state = static_cast<BmpWriteState*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    try {
        state->out.insert(state->out.end(), bytes, bytes + size);
    } catch (const std::bad_alloc&) {
        state->out_of_memory = true;
    }
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_bmp(const PageImage& rgba8) {
    if (rgba8.format != PixelFormat::Rgba8)
        return std::unexpected("BMP encoding needs Rgba8 pixels");
    // The file size field of a BMP is a 32-bit signed number.
    if (rgba8.width == 0 || rgba8.height == 0 || rgba8.byte_count() > INT_MAX - 1024) {
        return std::unexpected("BMP cannot hold an image of this size");
    }
    BmpWriteState state;
    if (!stbi_write_bmp_to_func(append_bytes, &state, int(rgba8.width), int(rgba8.height), 4,
                                rgba8.samples.data()) ||
        state.out_of_memory) {
        return std::unexpected("BMP could not be written");
    }
    return std::move(state.out);
}

}  // namespace vyk
