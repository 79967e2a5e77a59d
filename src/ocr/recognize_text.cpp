#include "ocr/recognize_text.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "i18n/path_text.h"
#include "i18n/translate.h"
#include "ocr/ocr_script.h"
#include "platform/os_error.h"
#include "platform/process.h"
#include "platform/process_id.h"
#include "platform/temp_folder.h"
#include "raster/codecs.h"
#include "raster/convert.h"
#include "raster/resize.h"
#include "scan/powershell.h"

namespace vyk {

namespace fs = std::filesystem;

CopySize ocr_copy_size(std::uint32_t width, std::uint32_t height) {
    float scale = std::min(float(OCR_MAX_SIDE) / float(std::max(width, height)), 1.0f);
    if (scale >= 1.0f) return {width, height};
    auto side = [scale](std::uint32_t length) {
        return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(float(length) * scale));
    };
    return {side(width), side(height)};
}

namespace {
// The folder goes with the run, whichever way it ends; what cannot be removed stays.
class FolderRemoval {
  public:
    explicit FolderRemoval(fs::path folder) : folder_(std::move(folder)) {}
    FolderRemoval(const FolderRemoval&) = delete;
    FolderRemoval& operator=(const FolderRemoval&) = delete;
    ~FolderRemoval() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

  private:
    fs::path folder_;
};

struct PageCopy {
    std::string path;  // as the script gets it
    CopySize size;
};

bool resizable(PixelFormat format) {
    return format == PixelFormat::Gray8 || format == PixelFormat::Rgb8 ||
           format == PixelFormat::Rgba8;
}

// The copy written as the engine reads it: grey pages stay grey (the engine sees the same
// values as in an RGB copy, from a third of the bytes), every other format becomes 8-bit RGB.
// Written uncompressed: the copy lives only while the engine reads it, and compressing a noisy
// scan costs more than the engine needs to read the larger file.
Result<void> write_for_engine(const PageImage& copy, const fs::path& file) {
    if (copy.format == PixelFormat::Gray8 || copy.format == PixelFormat::Rgb8) {
        return write_png_file(copy, file, PngCompression::Stored);
    }
    return write_png_file(to_rgb8(copy), file, PngCompression::Stored);
}

// The page as the engine sees it: at most OCR_MAX_SIDE pixels on the longer side. A page that
// needs no scaling is written as it is, without a copy.
Result<void> write_scaled(const PageImage& image, CopySize size, const fs::path& file) {
    bool scaled = size.width != image.width || size.height != image.height;
    if (!scaled) return write_for_engine(image, file);
    if (!resizable(image.format)) {
        return write_for_engine(resize_triangle(to_rgb8(image), size.width, size.height), file);
    }
    return write_for_engine(resize_triangle(image, size.width, size.height), file);
}

// The copy of one page written into the folder, or the error text of the step that failed.
Result<PageCopy> write_copy(const PageImage& image, const fs::path& file) {
    CopySize size = ocr_copy_size(image.width, image.height);
    if (auto written = write_scaled(image, size, file); !written) {
        return std::unexpected(written.error());
    }
    return PageCopy{path_text(file), size};
}

// Every page's copy, written on several cores at once. A failure stops the workers from taking
// further pages; since pages are taken in order, the first failure in page order is the one a
// page-by-page run would meet, and it is the one reported.
Result<std::vector<PageCopy>> write_copies(std::span<const SharedImage> images,
                                           const fs::path& folder) {
    std::size_t n = images.size();
    std::vector<std::optional<Result<PageCopy>>> results(n);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        while (!failed) {
            std::size_t i = next++;
            if (i >= n) return;
            results[i] = write_copy(*images[i], folder / ("page_" + std::to_string(i) + ".png"));
            if (!*results[i]) failed = true;
        }
    };
    std::size_t workers =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), n);
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < workers; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; this thread does the rest
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();

    std::vector<PageCopy> copies;
    copies.reserve(n);
    for (auto& result : results) {
        if (!*result) return std::unexpected(result->error());
        copies.push_back(std::move(**result));
    }
    return copies;
}

std::string start_failure(const platform::OsError& error) {
    return translate_format("PowerShell konnte nicht gestartet werden: {}", {error.text()});
}

// Runs one filled script over the copies of the given sizes, the first of them the document's
// page `first_page`, and reads its whole answer; the warning when it cannot run.
Result<OcrAnswer> run_ocr_script(const std::string& script, std::span<const CopySize> copies,
                                 std::size_t first_page) {
    auto child = run_powershell(script);
    if (auto* error = std::get_if<platform::OsError>(&child)) {
        return std::unexpected(start_failure(*error));
    }
    auto& process = std::get<platform::ChildProcess>(child);
    std::optional<platform::OutputPipe> pipe = process.take_output();
    if (!pipe) return std::unexpected(std::string(translate("Keine Ausgabe von PowerShell")));

    OutputReader reader(reading_from(*pipe));
    OcrAnswer answer = read_ocr_answer(reader, copies, first_page);
    pipe.reset();    // closes it
    process.wait();  // its exit status says nothing the lines have not said
    return answer;
}

// The script over every copy, in as few runs one after the other as the host's command line
// allows. Each run's page numbers count from its first page, so each answer is read against
// its own pages; the first failure in page order ends the recognition as it would end one run.
OcrResult recognize_copies(std::string_view language, const std::vector<PageCopy>& copies,
                           std::size_t command_limit) {
    OcrResult result{std::vector<std::vector<OcrWord>>(copies.size()), std::nullopt};
    std::vector<std::string> paths;
    std::vector<CopySize> sizes;
    for (const PageCopy& copy : copies) {
        paths.push_back(copy.path);
        sizes.push_back(copy.size);
    }
    auto without_text = [&](std::string warning) {
        return OcrResult{std::vector<std::vector<OcrWord>>(copies.size()), std::move(warning)};
    };

    auto batches = plan_ocr_batches(ocr_script_template(), language, paths, command_limit);
    if (!batches) return without_text(start_failure({platform::command_too_long_error()}));
    for (const OcrBatch& batch : *batches) {
        auto answer =
            run_ocr_script(fill_ocr_script(ocr_script_template(), language,
                                           std::span(paths).subspan(batch.first, batch.count)),
                           std::span(sizes).subspan(batch.first, batch.count), batch.first);
        if (!answer) return without_text(answer.error());
        bool failed = answer->failed();
        OcrResult part = std::move(*answer).result();
        if (failed) return without_text(*part.warning);
        std::move(part.words.begin(), part.words.end(), result.words.begin() + batch.first);
        // A page over the answer's bounds goes without text; the others keep theirs.
        if (!result.warning) result.warning = std::move(part.warning);
    }
    return result;
}
}  // namespace

OcrResult recognize_text(std::span<const SharedImage> images, std::string_view language,
                         std::size_t command_limit) {
    OcrResult without_text{std::vector<std::vector<OcrWord>>(images.size()), std::nullopt};
    auto folder = platform::make_job_folder("ocr_" + std::to_string(platform::process_id()));
    if (auto* error = std::get_if<platform::OsError>(&folder)) {
        without_text.warning = error->text();
        return without_text;
    }
    FolderRemoval removal(std::get<fs::path>(folder));

    auto copies = write_copies(images, std::get<fs::path>(folder));
    if (!copies) {
        without_text.warning = copies.error();
        return without_text;
    }

    return recognize_copies(language, *copies, command_limit);
}

}  // namespace vyk
