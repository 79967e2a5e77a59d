/*
 * Encodes a captured picture in memory and writes it in one go, then asks the window to close on
 * every normal return, whatever became of the file.
 */
#include "main/screenshot.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/long_path.h"
#include "raster/codecs.h"

namespace vyk {

namespace {

constexpr std::size_t WRITE_BUFFER_BYTES = 8192;

// Two layers of outcome: an empty optional means no encoder for the format, an error inside the
// Result means the encoder failed.
std::optional<Result<std::vector<std::uint8_t>>> encode_screenshot(ImageFormat format,
                                                                   const PageImage& rgba) {
    switch (format) {
        case ImageFormat::Png:
            return encode_png(rgba);
        case ImageFormat::Tiff:
            return encode_tiff(rgba);
        case ImageFormat::Bmp:
            return encode_bmp(rgba);
        default:
            return std::nullopt;  // JPEG takes no alpha; the other formats have no encoder
    }
}

void write_image_file(const std::filesystem::path& given, const CapturedImage& image) {
    const std::filesystem::path file = platform::long_path(given);
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);

    const PageImage rgba{PixelFormat::Rgba8, image.width, image.height, image.rgba};
    const std::optional<ImageFormat> format = image_format_from_extension(file);
    // Checked before the file is opened, so an unknown extension creates no file, though its
    // folders may exist by now.
    if (!format) return;

    // Declared before the stream so that it outlives it: the stream's destructor still flushes
    // through this memory.
    char buffer[WRITE_BUFFER_BYTES];
    std::ofstream out;
    // Set before open, since a library may ignore a buffer given to an already open file.
    out.rdbuf()->pubsetbuf(buffer, sizeof buffer);
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) return;
    const std::optional<Result<std::vector<std::uint8_t>>> encoded =
        encode_screenshot(*format, rgba);
    if (!encoded) return;
    if (const auto& bytes = *encoded) {
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    }
}

}  // namespace

void write_screenshot(const std::string& path, const UiContext& ui, const CapturedImage& image) {
    // Going through u8string makes the path be read as UTF-8 and not in the narrow encoding of the
    // system.
    write_image_file(std::filesystem::path(std::u8string(path.begin(), path.end())), image);
    ui.close_window();
}

}  // namespace vyk
