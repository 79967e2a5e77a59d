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

// What one page's answer may hold, far above any real page (a dense page of small print has a
// few thousand words): an engine that answers more would make a document of hundreds of
// megabytes and hold as much in memory. Beyond either bound the page goes without recognised
// text.
inline constexpr std::size_t OCR_MAX_WORDS_PER_PAGE = 100000;
inline constexpr std::size_t OCR_MAX_LINE_BYTES = 64 * 1024;

// The script's standard output, read through a buffer of 8192 bytes.
class OutputReader {
  public:
    // Fills up to `size` bytes of `buffer` and says how many it filled: 0 at the end of the
    // output (also when the writer has closed the pipe), negative on a read error.
    using Source = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;

    explicit OutputReader(Source source, std::size_t max_line_bytes = OCR_MAX_LINE_BYTES)
        : source_(std::move(source)), max_line_bytes_(max_line_bytes) {}

    // The bytes up to the next line feed (consumed, not kept) or the end of the output; none
    // at the end with nothing read, and on a read error. Of a line longer than the reader's
    // bound only the first bound + 1 bytes are kept (the rest is read and dropped), which
    // tells such a line by its length.
    std::optional<std::string> read_until_line_feed();

  private:
    Source source_;
    std::size_t max_line_bytes_;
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

// One run's answer, taken line by line: the words of the pages whose copies had the given
// sizes, the first of them being page `first_page` of the document (from 0). An ERROR line
// drops every word and gives the (translated) warning. A page with more words than
// OCR_MAX_WORDS_PER_PAGE, or with a line longer than OCR_MAX_LINE_BYTES, loses all its words
// and gives the warning that names it; the other pages keep theirs. The sizes are looked at
// while lines come, so they must outlive the answer.
class OcrAnswer {
  public:
    explicit OcrAnswer(std::span<const CopySize> copies, std::size_t first_page = 0);

    // One line as read_output_line gives it.
    void take(std::string_view line);
    // A line over OCR_MAX_LINE_BYTES, whatever it holds.
    void take_overlong_line();
    // Whether the script reported an error, so that no page has words.
    bool failed() const { return failed_; }
    OcrResult result() && { return std::move(result_); }

  private:
    void take_word(std::string_view line);
    void drop_page(std::size_t page);

    std::span<const CopySize> copies_;
    std::size_t first_page_;
    OcrResult result_;
    std::vector<bool> dropped_;          // the pages that went over a bound
    std::optional<std::uint64_t> page_;  // unset before the first and after an invalid P line
    bool failed_ = false;
};

// The whole answer from the reader, line by line, each line bounded.
OcrAnswer read_ocr_answer(OutputReader& reader, std::span<const CopySize> copies,
                          std::size_t first_page = 0);

// The script's lines as words of the pages whose copies had the given sizes.
OcrResult parse_ocr_output(std::span<const std::string> lines, std::span<const CopySize> copies);

}  // namespace vyk
