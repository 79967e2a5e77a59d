// JPEG through the TurboJPEG interface of libjpeg-turbo.

#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "raster/decoders.h"

namespace {

struct TjDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDestroy>;

std::string tj_error(const TjHandle& handle) {
    return tjGetErrorStr2(handle.get());
}

// Adobe writes CMYK JPEGs with inverted samples (255 = no ink), which is what almost every
// CMYK JPEG in circulation carries; the product of each inverted colour with the inverted
// black gives the RGB value.
PageImage rgb_from_inverted_cmyk(const std::vector<std::uint8_t>& cmyk, std::uint32_t width,
                                 std::uint32_t height) {
    PageImage rgb = make_image(PixelFormat::Rgb8, width, height);
    const std::size_t pixels = std::size_t(width) * height;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned k = cmyk[i * 4 + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            rgb.samples[i * 3 + c] = static_cast<std::uint8_t>((cmyk[i * 4 + c] * k + 127) / 255);
        }
    }
    return rgb;
}

}  // namespace

DecodedImage decode_jpeg(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > ULONG_MAX) return std::string("file too large");
    TjHandle handle(tjInitDecompress());
    if (!handle) return std::string(tjGetErrorStr2(nullptr));
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), bytes.data(), size, &width, &height, &subsampling,
                            &colorspace) != 0) {
        return tj_error(handle);
    }
    const bool grey = colorspace == TJCS_GRAY;
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    const std::uint32_t channels = grey ? 1 : cmyk ? 4 : 3;
    if (auto error = oversized_image_error(std::uint32_t(width), std::uint32_t(height), channels)) {
        return *error;
    }
    std::vector<std::uint8_t> samples(std::size_t(width) * std::size_t(height) * channels);
    const int pixel_format = grey ? TJPF_GRAY : cmyk ? TJPF_CMYK : TJPF_RGB;
    // A warning (a truncated or damaged stream that libjpeg would patch over) counts as a
    // failure too: such a file is unreadable, not a page with a grey band.
    if (tjDecompress2(handle.get(), bytes.data(), size, samples.data(), width, 0, height,
                      pixel_format, TJFLAG_STOPONWARNING) != 0) {
        return tj_error(handle);
    }
    if (cmyk) return rgb_from_inverted_cmyk(samples, std::uint32_t(width), std::uint32_t(height));
    PageImage image;
    image.format = grey ? PixelFormat::Gray8 : PixelFormat::Rgb8;
    image.width = std::uint32_t(width);
    image.height = std::uint32_t(height);
    image.samples = std::move(samples);
    return image;
}

EncodedImage encode_jpeg(const PageImage& gray8_or_rgb8, int quality) {
    const PageImage& image = gray8_or_rgb8;
    const bool grey = image.format == PixelFormat::Gray8;
    if (!grey && image.format != PixelFormat::Rgb8) {
        return std::string("JPEG encoding needs Gray8 or Rgb8 pixels");
    }
    if (image.width > INT_MAX || image.height > INT_MAX) return std::string("image too large");
    TjHandle handle(tjInitCompress());
    if (!handle) return std::string(tjGetErrorStr2(nullptr));
    unsigned char* out = nullptr;
    unsigned long out_size = 0;
    // No flags: baseline Huffman coding, the standard tables scaled by the quality factor, and
    // the accurate integer DCT.
    if (tjCompress2(handle.get(), image.samples.data(), int(image.width), 0, int(image.height),
                    grey ? TJPF_GRAY : TJPF_RGB, &out, &out_size, grey ? TJSAMP_GRAY : TJSAMP_444,
                    std::clamp(quality, 1, 100), 0) != 0) {
        tjFree(out);
        return tj_error(handle);
    }
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(out, tjFree);
    return std::vector<std::uint8_t>(out, out + out_size);
}
