#pragma once
// The built-in OCR script (PowerShell over the Windows OCR engine, or its Tesseract twin), the
// filling of its two placeholders, and the split of a long document into runs whose commands
// the host still accepts.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script_host.h"

namespace vyk {

// The script as built into the program, with its placeholders @@LANG@@ and @@FILES@@.
std::string_view ocr_script_template();

// The script for one run: @@LANG@@ becomes the language tag without its single quotes, then
// @@FILES@@ the list of page copies, each path quoted for the script's language.
std::string fill_ocr_script(std::string_view script, std::string_view language,
                            std::span<const std::string> paths,
                            platform::ScriptHost host = platform::SCRIPT_HOST);

// Consecutive pages that one run of the script recognises, counted from the document's first.
struct OcrBatch {
    std::size_t first = 0;
    std::size_t count = 0;
};

// The pages split into consecutive batches whose filled scripts each still start: the first
// batch the largest from page 0 whose command is at most `limit` long (measured as
// command_size measures it), the next the largest from where that one ends, and so on. One
// batch (possibly empty) when everything fits; none when the command for a page on its own is
// too long.
std::optional<std::vector<OcrBatch>> plan_ocr_batches(
    std::string_view script, std::string_view language, std::span<const std::string> paths,
    std::size_t limit, platform::ScriptHost host = platform::SCRIPT_HOST);

}  // namespace vyk
