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

// The pages in order, prepared from their burned images (one per page) and their words (one
// list per page), or the first failure in page order. Quality is 1 … 100.
Result<std::vector<PreparedPage>> prepare_pages(const std::vector<JobPage>& pages,
                                                const std::vector<SharedImage>& burned,
                                                const std::vector<std::vector<OcrWord>>& words,
                                                int quality);

}  // namespace vyk
