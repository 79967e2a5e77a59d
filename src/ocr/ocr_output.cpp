/*
 * Cuts the script's byte stream into lines of bounded length and gathers them into one word list
 * per page. read_ocr_answer pulls lines from the reader into an OcrAnswer, which acts on the first
 * field: P selects a page, W adds a word to it, ERROR ends the answer, and other kinds are
 * skipped. The order of lines matters, since a W line does not name its page. parse_ocr_output
 * feeds the same OcrAnswer from lines already in memory.
 */
#include "ocr/ocr_output.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "i18n/translate.h"
#include "i18n/utf8.h"
#include "ocr/ocr_numbers.h"
#include "scan/output_lines.h"

namespace vyk {

std::optional<std::string> OutputReader::read_until_line_feed() {
    std::string bytes;
    bool read_any = false;
    for (;;) {
        // Bytes left after the previous line feed are used up before the source is asked again.
        if (begin_ == end_) {
            std::ptrdiff_t filled = source_(buffer_.data(), buffer_.size());
            if (filled < 0) return std::nullopt;
            if (filled == 0) break;
            begin_ = 0;
            end_ = static_cast<std::size_t>(filled);
        }
        read_any = true;
        const char* start = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* feed = std::find(start, stop, '\n');
        // With a bound of 65536 and 65530 bytes held, 7 more fit; at 65537 the room is 0 and the
        // loop only looks for the line feed.
        std::size_t room = max_line_bytes_ + 1 - std::min(bytes.size(), max_line_bytes_ + 1);
        bytes.append(start, std::min(room, static_cast<std::size_t>(feed - start)));
        begin_ = static_cast<std::size_t>(feed - buffer_.data());
        if (feed != stop) {
            ++begin_;
            return bytes;
        }
    }
    if (!read_any) return std::nullopt;
    return bytes;
}

OutputReader::Source reading_from(platform::OutputPipe& pipe) {
    // The pipe is held by reference, so it must outlive the returned source.
    return [&pipe](char* buffer, std::size_t size) -> std::ptrdiff_t {
        std::optional<std::size_t> count = pipe.read({buffer, size});
        return count ? static_cast<std::ptrdiff_t>(*count) : -1;
    };
}

std::optional<std::string> read_output_line(OutputReader& reader) {
    std::optional<std::string> bytes = reader.read_until_line_feed();
    if (!bytes) return std::nullopt;
    return clean_output_line(*bytes);
}

std::optional<float> next_number_field(WordFields& fields) {
    // Stopping at four keeps the text field out: in "W|10|20|30||40" the word "40" must not become
    // the missing fourth number.
    while (fields.taken < 4 && fields.taken < fields.fields.size()) {
        std::string_view field = fields.fields[fields.taken++];
        if (std::optional<float> number = parse_finite_float(trim_white_space(field))) {
            return number;
        }
    }
    return std::nullopt;
}

namespace {
// The line cut at "|" into at most six fields, the last one holding the rest of the line.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    // Five cuts at most, so a bar within the text survives: "W|1|2|3|4|a|b" ends in the field
    // "a|b".
    while (fields.size() < 5) {
        std::size_t bar = line.find('|');
        if (bar == std::string_view::npos) break;
        fields.push_back(line.substr(0, bar));
        line.remove_prefix(bar + 1);
    }
    fields.push_back(line);
    return fields;
}

std::string script_error_warning(std::string_view message) {
    if (message == "NOOCR") {
        return std::string(translate(NO_RECOGNITION_FOR_LANGUAGE));
    }
    return translate_format("Texterkennung fehlgeschlagen: {}", {message});
}

// Whether a word box, in pixels of its page's copy, can be placed on the page: finite, of no
// negative size and on the copy, give or take a pixel of rounding at its edges.
bool lies_on_copy(const std::array<float, 4>& box, float width, float height) {
    auto [x, y, w, h] = box;
    if (!std::all_of(box.begin(), box.end(), [](float v) { return std::isfinite(v); })) {
        return false;
    }
    return w >= 0 && h >= 0 && x >= -1 && y >= -1 && x + w <= width + 1 && y + h <= height + 1;
}

}  // namespace

OcrAnswer::OcrAnswer(std::span<const CopySize> copies, std::size_t first_page)
    : copies_(copies),
      first_page_(first_page),
      result_{std::vector<std::vector<OcrWord>>(copies.size()), {}},
      dropped_(copies.size(), false) {}

void OcrAnswer::take(std::string_view line) {
    if (failed_) return;  // nothing after an error is read
    std::size_t bar = line.find('|');
    std::string_view kind = line.substr(0, bar);
    if (kind == "ERROR") {
        std::string_view message = bar == std::string_view::npos ? "" : line.substr(bar + 1);
        result_.warning = script_error_warning(trim_white_space(message));
        // Only the inner lists are emptied, so the result still has one list per page.
        for (auto& words : result_.words)
            words.clear();
        failed_ = true;
    } else if (kind == "P") {
        std::vector<std::string_view> fields = split_fields(line);
        // An unreadable number unsets the page, so the W lines that follow are ignored instead of
        // landing on the previous page.
        page_ = fields.size() > 1 ? parse_unsigned(trim_white_space(fields[1])) : std::nullopt;
    } else if (kind == "W") {
        take_word(line);
    }
}

void OcrAnswer::take_overlong_line() {
    // The line's own kind is not looked at; the page selected last pays for it.
    if (!failed_ && page_ && *page_ < copies_.size()) drop_page(*page_);
}

void OcrAnswer::take_word(std::string_view line) {
    if (!page_ || *page_ >= copies_.size() || dropped_[*page_]) return;
    std::vector<std::string_view> fields = split_fields(line);
    WordFields rest{std::span(fields).subspan(1)};
    std::array<float, 4> numbers{};
    std::size_t count = 0;
    while (count < numbers.size()) {
        std::optional<float> number = next_number_field(rest);
        if (!number) break;
        numbers[count++] = *number;
    }
    std::string text = fields.size() > 5 ? trim_white_space(fields[5]) : "";
    // One unreadable field among the four leaves count at 3, and the word is skipped rather than
    // placed with shifted numbers.
    if (text.empty() || count != 4) return;
    auto [x, y, w, h] = numbers;
    auto width = static_cast<float>(copies_[*page_].width);
    auto height = static_cast<float>(copies_[*page_].height);
    if (!lies_on_copy(numbers, width, height)) return;
    std::vector<OcrWord>& words = result_.words[*page_];
    // Only words that passed the checks above count; the one after the 100000th drops the page.
    if (words.size() == OCR_MAX_WORDS_PER_PAGE) {
        drop_page(*page_);
        return;
    }
    // On a copy of 2000 by 3000 pixels, x 500 and y 1500 become 0.25 and 0.5.
    words.push_back({std::move(text), x / width, y / height, w / width, h / height});
}

void OcrAnswer::drop_page(std::size_t page) {
    dropped_[page] = true;
    // Swapping with an empty vector gives the memory back, which clear() would keep as capacity.
    std::vector<OcrWord>().swap(result_.words[page]);
    // The first page dropped keeps the warning; a later ERROR line still replaces it.
    if (!result_.warning) {
        // Page 2 of a run starting at page 40 is reported as 43, counted from 1.
        result_.warning = translate_format("Seite {}: zu viel erkannter Text",
                                           {std::to_string(first_page_ + page + 1)});
    }
}

OcrAnswer read_ocr_answer(OutputReader& reader, std::span<const CopySize> copies,
                          std::size_t first_page) {
    OcrAnswer answer(copies, first_page);
    while (std::optional<std::string> bytes = reader.read_until_line_feed()) {
        // A cut line is one byte over the bound, so the size is tested on the raw bytes, before
        // decoding and trimming can change it.
        if (bytes->size() > OCR_MAX_LINE_BYTES) {
            answer.take_overlong_line();
        } else {
            answer.take(clean_output_line(*bytes));
        }
    }
    return answer;
}

OcrResult parse_ocr_output(std::span<const std::string> lines, std::span<const CopySize> copies) {
    OcrAnswer answer(copies);
    for (const std::string& line : lines)
        answer.take(line);
    return std::move(answer).result();
}

}  // namespace vyk
