#pragma once
// The demo scanner's page: a synthetic A4 document page, so that the application can be tried
// and shown without a scanner. The same page number always gives the same picture.

#include <array>
#include <cstdint>

#include "jobs/app_message.h"

namespace vyk {

// The colours the page is painted in, 8-bit RGB; a grey page has their grey values.
using DemoColor = std::array<std::uint8_t, 3>;
inline constexpr DemoColor DEMO_PAPER = {252, 252, 250};
inline constexpr DemoColor DEMO_TITLE = {30, 98, 190};
inline constexpr DemoColor DEMO_HEADER = {58, 62, 70};
inline constexpr DemoColor DEMO_TEXT = {96, 100, 110};

// Page `page_number` painted at `dpi` limited to 100 … 150; 8-bit grey when `gray`, else 8-bit
// RGB. Pure; never fails.
ScannedPage make_demo_page(std::uint64_t page_number, std::uint32_t dpi, bool gray);

}  // namespace vyk
