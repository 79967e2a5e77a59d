#pragma once
// The printed pages of the OCR tests: German, English and French text, and how to tell
// whether recognised words match what was printed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ocr/ocr_word.h"
#include "text_page.h"

namespace vyk {

struct LanguagePage {
    std::string tag;  // the OCR language to recognise the page in
    std::vector<std::string> lines;
};

const std::vector<LanguagePage>& language_pages();

// An A4 page at 150 dpi with the lines printed in 24-pixel type.
TextPage print_a4_page(const std::vector<std::string>& lines, bool colour = false);

struct WordMatch {
    std::size_t printed = 0;   // words on the page
    std::size_t found = 0;     // printed words that came back with the same text
    std::size_t in_place = 0;  // of those, the ones whose box lies over the printed word
};

// Pairs each printed word with a recognised word of the same text, in reading order.
WordMatch match_words(const std::vector<PrintedWord>& printed,
                      const std::vector<OcrWord>& recognised);

// On Windows the engine is the Windows OCR engine behind PowerShell, which Wine only stubs; the
// tests that recognise text run where the Tesseract twin does.
#ifdef _WIN32
#define SKIP_WITHOUT_OCR_ENGINE() \
    GTEST_SKIP() << "needs the Windows OCR engine through PowerShell, which Wine lacks"
#else
#define SKIP_WITHOUT_OCR_ENGINE() static_cast<void>(0)
#endif

struct ToolResult {
    int exit_code = -1;
    std::string output;  // standard output
};

// Runs a program (found on PATH) with exactly these arguments and collects what it writes.
ToolResult run_tool(std::vector<std::string> argv);

}  // namespace vyk
