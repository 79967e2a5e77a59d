#pragma once
// The built-in OCR script (PowerShell over the Windows OCR engine, or its Tesseract twin) and
// the filling of its two placeholders.

#include <span>
#include <string>
#include <string_view>

namespace vyk {

// The script as built into the program, with its placeholders @@LANG@@ and @@FILES@@.
std::string_view ocr_script_template();

// The script for one run: @@LANG@@ becomes the language tag without its single quotes, then
// @@FILES@@ the list of page copies, each path quoted for the script's language.
std::string fill_ocr_script(std::string_view script, std::string_view language,
                            std::span<const std::string> paths);

}  // namespace vyk
