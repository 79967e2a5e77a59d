#include "pdf/export_pdf.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "i18n/path_text.h"
#include "ocr/ocr_word.h"
#include "ocr/recognize_text.h"
#include "pdf/assemble_pdf.h"
#include "pdf/burn_in.h"
#include "pdf/content_stream.h"
#include "platform/file_replace.h"
#include "raster/codecs.h"
#include "raster/convert.h"

namespace {
using PageWords = std::vector<std::vector<OcrWord>>;

// Pages without redactions keep the snapshot's own image: images are never changed once
// shared, so only burned pages need pixels of their own.
std::vector<SharedImage> burn_in_all(const std::vector<JobPage>& pages) {
    std::vector<SharedImage> burned;
    burned.reserve(pages.size());
    for (const JobPage& page : pages) {
        if (!has_redaction(page.annotations)) {
            burned.push_back(page.image);
        } else {
            burned.push_back(std::make_shared<const PageImage>(
                burn_in_redactions(*page.image, page.annotations)));
        }
    }
    return burned;
}

int clamp_quality(std::uint8_t quality) {
    return std::clamp(int(quality), 1, 100);
}

bool is_gray(PixelFormat format) {
    return format == PixelFormat::Gray8 || format == PixelFormat::GrayAlpha8 ||
           format == PixelFormat::Gray16 || format == PixelFormat::GrayAlpha16;
}

// Grey and RGB pages are encoded as they are; every other format goes through a working copy.
std::variant<Bytes, std::string> encode_page_jpeg(const PageImage& image, int quality) {
    if (image.format == PixelFormat::Gray8 || image.format == PixelFormat::Rgb8) {
        return encode_jpeg(image, quality);
    }
    return encode_jpeg(is_gray(image.format) ? to_gray8(image) : to_rgb8(image), quality);
}

std::variant<PreparedPage, std::string> prepare_page(const PageImage& image, float dpi,
                                                     const std::vector<OcrWord>& words,
                                                     const std::vector<Annotation>& annotations,
                                                     int quality) {
    auto jpeg = encode_page_jpeg(image, quality);
    if (auto* error = std::get_if<std::string>(&jpeg)) return *error;
    PageSizePoints size = page_size_points(image.width, image.height, dpi);
    return PreparedPage{std::move(std::get<Bytes>(jpeg)),
                        build_page_content(words, annotations, size.width, size.height),
                        image.width,
                        image.height,
                        dpi,
                        is_gray(image.format)};
}

// Pages are prepared on every core at once, each worker taking the next page in order. On a
// failure the workers stop taking pages; every page before the failing one was taken already,
// so the first failure in page order is the one a page-by-page run would have met.
std::variant<std::vector<PreparedPage>, std::string> prepare_all(
    const std::vector<JobPage>& pages, const std::vector<SharedImage>& burned,
    const PageWords& words, int quality) {
    std::size_t n = pages.size();
    std::vector<std::optional<std::variant<PreparedPage, std::string>>> results(n);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        while (!failed) {
            std::size_t i = next++;
            if (i >= n) return;
            results[i] =
                prepare_page(*burned[i], pages[i].dpi, words[i], pages[i].annotations, quality);
            if (results[i]->index() == 1) failed = true;
        }
    };

    std::size_t workers =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), n);
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < workers; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; this thread still does the rest
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    std::vector<PreparedPage> prepared;
    prepared.reserve(n);
    for (auto& result : results) {
        if (!result) break;  // not taken after a failure
        if (auto* error = std::get_if<std::string>(&*result)) return *error;
        prepared.push_back(std::move(std::get<PreparedPage>(*result)));
    }
    return prepared;
}
}  // namespace

ExportResult export_pdf(const std::vector<JobPage>& pages, std::uint8_t jpeg_quality,
                        const std::optional<std::string>& ocr_language,
                        const std::optional<std::string>& password,
                        const std::filesystem::path& path) {
    std::vector<SharedImage> burned = burn_in_all(pages);

    OcrResult text = ocr_language ? recognize_text(burned, *ocr_language)
                                  : OcrResult{PageWords(pages.size()), std::nullopt};

    auto prepared = prepare_all(pages, burned, text.words, clamp_quality(jpeg_quality));
    if (auto* error = std::get_if<std::string>(&prepared)) return *error;
    burned.clear();  // the burned copies are in the JPEGs now

    std::string title = path_text(path.stem());

    std::optional<EncryptionState> encryption;
    if (password && !password->empty()) {
        auto state = setup_encryption(*password);
        if (auto* error = std::get_if<std::string>(&state)) return *error;
        encryption = std::get<EncryptionState>(state);
    }

    auto bytes =
        assemble_pdf(std::move(std::get<std::vector<PreparedPage>>(prepared)), title, encryption);
    if (auto* error = std::get_if<std::string>(&bytes)) return *error;

    if (auto error = platform::replace_file(path, std::get<Bytes>(bytes))) return *error;
    return ExportSuccess{std::move(text.warning)};
}
