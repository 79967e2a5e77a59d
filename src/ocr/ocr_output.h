#pragma once
// The OCR script's answer: reading its output lines from the pipe and turning them into one
// list of words per page, or into the warning that the text layer is missing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ocr/ocr_word.h"
#include "platform/process.h"

namespace vyk {

// The script's standard output, read through a buffer of 8192 bytes.
class OutputReader {
  public:
    // Fills up to `size` bytes of `buffer` and says how many it filled: 0 at the end of the
    // output (also when the writer has closed the pipe), negative on a read error.
    using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

    explicit OutputReader(Source source) : source_(std::move(source)) {}

    // The bytes up to the next line feed (consumed, not kept) or the end of the output; none
    // at the end with nothing read, and on a read error.
    std::optional<std::string> read_until_line_feed();

  private:
    Source source_;
    std::array<char, 8192> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

// The source that reads the child's standard-output pipe.
OutputReader::Source reading_from(platform::OutputPipe& pipe);

// The next output line as text: decoded as UTF-8 (invalid bytes become U+FFFD), without
// leading byte-order marks and trimmed; none at the end of the output.
std::optional<std::string> read_output_line(OutputReader& reader);

// The fields of a W line after the "W", with how many of them the numbers have used.
struct WordFields {
    std::span<const std::string_view> fields;
    std::size_t taken = 0;
};

// The next of the first four fields that reads as a number; the fields that do not read are
// used up all the same.
std::optional<float> next_number_field(WordFields& fields);

// The warning (untranslated) when the system has no text recognition for the language.
inline constexpr std::string_view NO_RECOGNITION_FOR_LANGUAGE =
    "Für diese Sprache ist in Windows keine Texterkennung installiert (Einstellungen › Zeit und "
    "Sprache › Sprache).";

// Size in pixels of the PNG copy a page was recognised on.
struct CopySize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct OcrResult {
    std::vector<std::vector<OcrWord>> words;  // one list per page, in page order
    std::optional<std::string> warning;       // set when the text layer is missing
};

// The script's lines as words of the pages whose copies had the given sizes. An ERROR line
// drops every word and gives the (translated) warning.
OcrResult parse_ocr_output(std::span<const std::string> lines, std::span<const CopySize> copies);

}  // namespace vyk
