#include "pdf/page_preparation.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "pdf/content_stream.h"
#include "raster/convert.h"
#include "raster/jpeg_strips.h"
#include "raster/transform.h"

namespace vyk {

namespace {

bool is_gray(PixelFormat format) {
    return format == PixelFormat::Gray8 || format == PixelFormat::GrayAlpha8 ||
           format == PixelFormat::Gray16 || format == PixelFormat::GrayAlpha16;
}

// Grey and RGB pages are encoded straight from their rows. Other formats convert one strip at a
// time, so no page needs a working copy of its own.
Result<std::vector<std::uint8_t>> encode_strip(const PageImage& image, StripRows rows,
                                               int quality) {
    if (image.format == PixelFormat::Gray8 || image.format == PixelFormat::Rgb8) {
        return encode_jpeg_rows(image, rows.first, rows.count, quality);
    }
    PageImage strip = crop(image, 0, rows.first, image.width, rows.count);
    return encode_jpeg_rows(is_gray(image.format) ? to_gray8(strip) : to_rgb8(strip), 0, rows.count,
                            quality);
}

// The first failing strip of a page, in strip order.
const std::string* strip_error(
    const std::vector<std::optional<Result<std::vector<std::uint8_t>>>>& strips) {
    for (const auto& strip : strips) {
        if (strip && !*strip) return &(*strip).error();
    }
    return nullptr;
}

// One page's share of the work: its strips, encoded by whichever workers take them, and the
// JPEG that the worker finishing the last strip joins them into.
struct PageWork {
    const PageImage* image = nullptr;  // burned
    JpegStrips plan;
    std::vector<std::optional<Result<std::vector<std::uint8_t>>>> strips;
    std::atomic<std::uint32_t> remaining{0};
    std::optional<Result<PageJpeg>> result;
};

Result<PageJpeg> finish_page(PageWork& work) {
    if (const std::string* error = strip_error(work.strips)) return std::unexpected(*error);
    std::vector<std::vector<std::uint8_t>> strips;
    strips.reserve(work.strips.size());
    for (auto& strip : work.strips)
        strips.push_back(std::move(**strip));
    work.strips.clear();
    const PageImage& image = *work.image;
    auto jpeg = join_jpeg_strips(std::move(strips), image.width, image.height, work.plan);
    if (!jpeg) return std::unexpected(jpeg.error());
    return PageJpeg{std::move(*jpeg), image.width, image.height, is_gray(image.format)};
}

// Every strip of every page is one task, numbered in page order and strip order.
class StripTasks {
  public:
    explicit StripTasks(const std::vector<SharedImage>& burned) : work_(burned.size()) {
        first_task_.reserve(burned.size());
        for (std::size_t i = 0; i < burned.size(); ++i) {
            PageWork& work = work_[i];
            work.image = burned[i].get();
            work.plan = plan_jpeg_strips(work.image->width, work.image->height);
            work.strips.resize(work.plan.count);
            work.remaining = work.plan.count;
            first_task_.push_back(count_);
            count_ += work.plan.count;
        }
    }

    std::size_t count() const { return count_; }

    // Encodes one strip; returns false when it failed.
    bool run(std::size_t task, int quality) {
        std::size_t page =
            std::size_t(std::upper_bound(first_task_.begin(), first_task_.end(), task) -
                        first_task_.begin()) -
            1;
        PageWork& work = work_[page];
        auto index = std::uint32_t(task - first_task_[page]);
        auto& strip = work.strips[index];
        strip =
            encode_strip(*work.image, strip_rows(work.plan, work.image->height, index), quality);
        bool ok = strip->has_value();
        if (--work.remaining == 0) {
            work.result = finish_page(work);
            ok = ok && work.result->has_value();
        }
        return ok;
    }

    // The pages' JPEGs, or the first failure in page order. Tasks are taken in order, so
    // every page before a failing strip's page was taken whole and is finished.
    Result<std::vector<PageJpeg>> collect() {
        std::vector<PageJpeg> jpegs;
        jpegs.reserve(work_.size());
        for (PageWork& work : work_) {
            if (!work.result) {
                if (const std::string* error = strip_error(work.strips)) {
                    return std::unexpected(*error);
                }
                return std::unexpected("page preparation stopped");  // after a failure only
            }
            if (!*work.result) return std::unexpected(work.result->error());
            jpegs.push_back(std::move(**work.result));
        }
        return jpegs;
    }

  private:
    std::vector<PageWork> work_;
    std::vector<std::size_t> first_task_;
    std::size_t count_ = 0;
};
}  // namespace

Result<std::vector<PageJpeg>> encode_page_jpegs(const std::vector<SharedImage>& burned,
                                                int quality) {
    StripTasks tasks(burned);
    // One worker per core, each taking the next strip in order, so pages finish roughly in
    // order and only a few pages' strips are held at any time. On a failure the workers
    // stop taking strips.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        while (!failed) {
            std::size_t task = next++;
            if (task >= tasks.count()) return;
            if (!tasks.run(task, quality)) failed = true;
        }
    };

    std::size_t workers =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), tasks.count());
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
    return tasks.collect();
}

std::vector<PreparedPage> prepare_pages(const std::vector<JobPage>& pages,
                                        std::vector<PageJpeg> jpegs,
                                        const std::vector<std::vector<OcrWord>>& words) {
    std::vector<PreparedPage> prepared;
    prepared.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        PageJpeg& jpeg = jpegs[i];
        PageSizePoints size = page_size_points(jpeg.width, jpeg.height, pages[i].dpi);
        prepared.push_back(PreparedPage{
            std::move(jpeg.jpeg),
            build_page_content(words[i], pages[i].annotations, size.width, size.height), jpeg.width,
            jpeg.height, pages[i].dpi, jpeg.gray});
    }
    return prepared;
}

Result<std::vector<PreparedPage>> prepare_pages(const std::vector<JobPage>& pages,
                                                const std::vector<SharedImage>& burned,
                                                const std::vector<std::vector<OcrWord>>& words,
                                                int quality) {
    auto jpegs = encode_page_jpegs(burned, quality);
    if (!jpegs) return std::unexpected(jpegs.error());
    return prepare_pages(pages, std::move(*jpegs), words);
}

}  // namespace vyk
