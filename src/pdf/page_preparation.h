#pragma once
// Page preparation of a save: every page's JPEG image and content stream, worked out on all
// cores at once.

#include <string>
#include <vector>

#include "ocr/ocr_word.h"
#include "pdf/job_page.h"
#include "pdf/prepared_page.h"
#include "platform/result.h"

namespace vyk {

// One page's image as it is written: its JPEG, its pixels and whether it has one channel.
struct PageJpeg {
    Bytes jpeg;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool gray = false;
};

// Every page's JPEG, encoded from its burned image (one per page) on all cores at once, or the
// first failure in page order. Quality is 1 … 100. Needs no recognised words, so it can run
// while the text is recognised.
Result<std::vector<PageJpeg>> encode_page_jpegs(const std::vector<SharedImage>& burned,
                                                int quality);

// The pages in order with their JPEGs (one per page) and their words (one list per page).
std::vector<PreparedPage> prepare_pages(const std::vector<JobPage>& pages,
                                        std::vector<PageJpeg> jpegs,
                                        const std::vector<std::vector<OcrWord>>& words);

// Both steps in turn: the pages in order, prepared from their burned images (one per page) and
// their words (one list per page), or the first failure in page order. Quality is 1 … 100.
Result<std::vector<PreparedPage>> prepare_pages(const std::vector<JobPage>& pages,
                                                const std::vector<SharedImage>& burned,
                                                const std::vector<std::vector<OcrWord>>& words,
                                                int quality);

}  // namespace vyk
