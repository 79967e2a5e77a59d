#include "pdf/export_pdf.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <thread>

#include "i18n/path_text.h"
#include "i18n/translate.h"
#include "ocr/ocr_word.h"
#include "ocr/recognize_text.h"
#include "pdf/assemble_pdf.h"
#include "pdf/burn_in.h"
#include "pdf/page_preparation.h"
#include "platform/file_in_use.h"
#include "platform/file_replace.h"

namespace vyk {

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

// The pages' JPEGs and their text. The engine recognises the text in processes of its own, so
// the JPEGs are encoded meanwhile on a thread beside it; neither needs the other's result.
std::pair<Result<std::vector<PageJpeg>>, OcrResult> encode_and_recognize(
    const std::vector<SharedImage>& burned, int quality,
    const std::optional<std::string>& ocr_language) {
    if (!ocr_language) {
        return {encode_page_jpegs(burned, quality),
                OcrResult{PageWords(burned.size()), std::nullopt}};
    }
    std::optional<Result<std::vector<PageJpeg>>> jpegs;
    std::thread encoder;
    try {
        encoder = std::thread([&] { jpegs = encode_page_jpegs(burned, quality); });
    } catch (const std::system_error&) {
        // no thread to spare: one after the other
    }
    OcrResult text = recognize_text(burned, *ocr_language);
    if (encoder.joinable()) {
        encoder.join();
    } else {
        jpegs = encode_page_jpegs(burned, quality);
    }
    return {std::move(*jpegs), std::move(text)};
}
}  // namespace

Result<ExportSuccess> export_pdf(const std::vector<JobPage>& pages, std::uint8_t jpeg_quality,
                                 const std::optional<std::string>& ocr_language,
                                 const std::optional<std::string>& password,
                                 const std::filesystem::path& path) {
    std::vector<SharedImage> burned = burn_in_all(pages);

    auto [jpegs, text] = encode_and_recognize(burned, clamp_quality(jpeg_quality), ocr_language);
    burned.clear();  // the burned copies are in the JPEGs now
    if (!jpegs) return std::unexpected(jpegs.error());
    std::vector<PreparedPage> prepared = prepare_pages(pages, std::move(*jpegs), text.words);

    std::string title = path_text(path.stem());

    std::optional<EncryptionState> encryption;
    if (password && !password->empty()) {
        auto state = setup_encryption(*password);
        if (!state) return std::unexpected(state.error());
        encryption = std::move(*state);
    }

    auto bytes = assemble_pdf(std::move(prepared), title, encryption);
    if (!bytes) return std::unexpected(bytes.error());

    if (auto replaced = platform::replace_file(path, *bytes); !replaced) {
        // The system's own words for this ("access denied") do not tell the user what to do.
        if (platform::file_in_use(path)) {
            return std::unexpected(std::string(translate(
                "Die Datei wird gerade von einem anderen Programm benutzt. Bitte sie dort "
                "schließen und erneut sichern.")));
        }
        return std::unexpected(replaced.error());
    }
    return ExportSuccess{std::move(text.warning)};
}

}  // namespace vyk
