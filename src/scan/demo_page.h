#pragma once
// The demo scanner's page: a synthetic A4 document page, so that the application can be tried
// and shown without a scanner. The same page number always gives the same picture.

#include <cstdint>

#include "jobs/app_message.h"

namespace vyk {

// Page `page_number` painted at `dpi` limited to 100 … 150; 8-bit grey when `gray`, else 8-bit
// RGB. Pure; never fails.
ScannedPage make_demo_page(std::uint64_t page_number, std::uint32_t dpi, bool gray);

}  // namespace vyk
