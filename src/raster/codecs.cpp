/*
 * Picks the decoder for an image from its content or name and supplies the size check and pixel
 * buffers that decoders build on. A path is first tested for being a regular file, then its
 * leading bytes decide whether it is mapped or read whole, and both ways end in the same in-memory
 * dispatch. Failures come back as error text, including running out of memory while decoding.
 */
#include "raster/codecs.h"

#include <algorithm>
#include <fstream>
#include <new>

#include "platform/mapped_file.h"
#include "platform/whole_file.h"
#include "raster/decoders.h"

namespace vyk {

Result<void> check_image_size(std::uint32_t width, std::uint32_t height, std::uint32_t channels) {
    if (width == 0 || height == 0) return std::unexpected("image has no pixels");
    const std::uint64_t pixels = std::uint64_t(width) * height;
    // Dividing the limit keeps the test free of overflow, since pixels times channels could exceed
    // 64 bits. With 3 channels up to 178956970 pixels pass. channels must not be zero.
    if (pixels > MAX_DECODED_SAMPLES / channels) {
        return std::unexpected("image too large: " + std::to_string(width) + " x " +
                               std::to_string(height) + " pixels");
    }
    return {};
}

PageImage make_image(PixelFormat format, std::uint32_t width, std::uint32_t height) {
    PageImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    // byte_count() reads the three fields above, so they must be set first. A height of 0 gives an
    // empty image that append_rows can extend.
    image.samples.resize(image.byte_count());
    return image;
}

std::uint8_t* append_rows(PageImage& image, std::uint32_t rows, std::uint32_t declared_height) {
    const std::size_t row = image.row_bytes();
    const std::size_t before = image.samples.size();
    const std::size_t needed = before + std::size_t(rows) * row;
    if (needed > image.samples.capacity()) {
        const std::size_t full = std::size_t(declared_height) * row;
        // With room for 10 rows, all filled, and 100 declared, one more row reserves 20. The outer
        // max covers the first call, when the capacity is 0.
        image.samples.reserve(std::max(needed, std::min(full, 2 * image.samples.capacity())));
    }
    image.samples.resize(needed);
    image.height += rows;
    // The pointer holds only until the next call, which may move the samples.
    return image.samples.data() + before;
}

Result<PageImage> decode_image(std::span<const std::uint8_t> bytes,
                               const std::filesystem::path& name) {
    const std::optional<ImageFormat> format = detect_image_format(bytes, name);
    if (!format) return std::unexpected("unknown image format");
    // The size bound keeps declared sizes within memory; should the machine still run short,
    // the file counts as unreadable instead of ending the program.
    try {
        switch (*format) {
            case ImageFormat::Png:
                return decode_png(bytes);
            case ImageFormat::Jpeg:
                return decode_jpeg(bytes);
            case ImageFormat::Tiff:
                return decode_tiff(bytes);
            case ImageFormat::Bmp:
                return decode_bmp(bytes);
            default:
                return std::unexpected("unsupported image format");
        }
    } catch (const std::bad_alloc&) {
        return std::unexpected("not enough memory to decode the image");
    }
}

namespace {
// The first SIGNATURE_BYTES of a file, or fewer when it is shorter.
std::vector<std::uint8_t> signature_of(const std::filesystem::path& path) {
    std::vector<std::uint8_t> first(SIGNATURE_BYTES);
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(first.data()), std::streamsize(first.size()));
    // A file that cannot be opened leaves no bytes, so detection falls back to the extension.
    first.resize(std::size_t(std::max<std::streamsize>(file.gcount(), 0)));
    return first;
}
}  // namespace

Result<PageImage> decode_image_file(const std::filesystem::path& path) {
    const char* unreadable = "file unreadable";
    std::error_code error;
    // Looked at before opening, as for a whole file: a FIFO would already block the opening.
    if (!std::filesystem::is_regular_file(path, error)) return std::unexpected(unreadable);
    if (detect_image_format(signature_of(path), path) == ImageFormat::Tiff) {
        const std::optional<platform::MappedFile> mapped =
            platform::map_file(path, MAX_IMAGE_FILE_BYTES);
        if (!mapped) return std::unexpected(unreadable);
        // The mapping lives until decoding has finished; the returned image owns its samples and
        // doesn't depend on it.
        return decode_image(mapped->bytes(), path);
    }
    const std::optional<std::vector<std::uint8_t>> bytes =
        platform::read_whole_file(path, MAX_IMAGE_FILE_BYTES);
    if (!bytes) return std::unexpected(unreadable);
    return decode_image(*bytes, path);
}

}  // namespace vyk
