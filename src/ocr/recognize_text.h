#pragma once
// Text recognition for a save: the OCR script runs over reduced PNG copies of the pages and
// its words become one list per page. It never fails; every problem becomes the warning that
// travels with the saved file, which then has no text layer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ocr/ocr_output.h"
#include "platform/script_host.h"
#include "raster/page_image.h"

namespace vyk {

// The longest side of a page copy in pixels.
inline constexpr std::uint32_t OCR_MAX_SIDE = 3500;

// The size of the copy the engine gets of a page of width × height pixels: the page itself
// when no side exceeds OCR_MAX_SIDE, else scaled down to it (each side at least 1).
CopySize ocr_copy_size(std::uint32_t width, std::uint32_t height);

// One list of words per image, in order, and the warning when there are none. Blocking: it
// waits for the engine without a time limit. The script gets the pages in as few runs as
// commands of at most `command_limit` allow (the host's own limit; tests set a small one).
OcrResult recognize_text(std::span<const SharedImage> images, std::string_view language,
                         std::size_t command_limit = platform::command_limit());

}  // namespace vyk
