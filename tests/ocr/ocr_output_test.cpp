// The OCR script's answer as the save sees it: lines read from the pipe, words per page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/ui_language.h"
#include "ocr/ocr_output.h"

namespace vyk {

namespace {
// A pipe that hands out the bytes `chunk` at a time, then fails or ends.
OutputReader reader_over(std::string bytes, std::size_t chunk = 8192, bool fail_at_end = false) {
    // The lambda is not mutable, so it cannot change its own captures; the read position therefore
    // lives behind a pointer, which copies of the lambda also share.
    auto offset = std::make_shared<std::size_t>(0);
    return OutputReader([bytes = std::move(bytes), chunk, fail_at_end, offset](
                            char* buffer, std::size_t size) -> std::ptrdiff_t {
        // Bounded by the caller's buffer as well as by the chunk; 0 once every byte has been
        // handed out.
        std::size_t n = std::min({chunk, size, bytes.size() - *offset});
        if (n == 0) return fail_at_end ? -1 : 0;
        bytes.copy(buffer, n, *offset);
        *offset += n;
        return static_cast<std::ptrdiff_t>(n);
    });
}

std::vector<std::string> all_lines(OutputReader reader) {
    std::vector<std::string> lines;
    // An empty line is still a value and does not stop the loop; only nullopt, at the end or on an
    // error, does.
    while (std::optional<std::string> line = read_output_line(reader))
        lines.push_back(*line);
    return lines;
}

const std::string NOOCR_WARNING(NO_RECOGNITION_FOR_LANGUAGE);

OcrResult parse(std::vector<std::string> lines, std::vector<CopySize> copies) {
    return parse_ocr_output(lines, copies);
}

std::vector<std::string> texts(const std::vector<OcrWord>& words) {
    std::vector<std::string> result;
    for (const OcrWord& word : words)
        result.push_back(word.text);
    return result;
}
}  // namespace

TEST(ReadOutputLine, SplitsAtLineFeedsTrimsAndDropsByteOrderMarks) {
    // The literal for "Straße" is split before its "e" because a hex escape takes in every hex
    // digit that follows: \x9Fe would be one escape, out of range for a char.
    std::string output =
        "\xEF\xBB\xBF\xEF\xBB\xBFP|0\r\n"  // PowerShell's marks, twice, and a Windows line end
        "  W|1|2|3|4|Stra\xC3\x9F"
        "e \t\r\n"
        "\n"
        "W|1|2|3|4|caf\xE9 \xF0\x9F\x98\x80\n"  // Latin-1 é is no UTF-8; the emoji is
        "DONE";                                 // the last line has no line feed
    // The blank line stays as an empty entry, and the stray Latin-1 byte becomes U+FFFD without
    // harming the rest of its line.
    std::vector<std::string> expected = {"P|0", "W|1|2|3|4|Straße", "",
                                         "W|1|2|3|4|caf\uFFFD \U0001F600", "DONE"};
    EXPECT_EQ(all_lines(reader_over(output)), expected);
    // The same bytes arriving one at a time give the same lines.
    EXPECT_EQ(all_lines(reader_over(output, 1)), expected);
}

// An unfinished last line counts when the output ends normally, like the DONE above, but is
// discarded when the read fails.
TEST(ReadOutputLine, EndsAtTheEndOfOutputOrOnAReadError) {
    EXPECT_TRUE(all_lines(reader_over("")).empty());
    EXPECT_EQ(all_lines(reader_over("DONE\n")), std::vector<std::string>{"DONE"});
    // A read error gives none, even in the middle of a line.
    EXPECT_EQ(all_lines(reader_over("P|0\nW|1|2", 8192, true)), std::vector<std::string>{"P|0"});
}

TEST(ReadOutputLine, KeepsLinesLongerThanItsBuffer) {
    std::string word(20000, 'x');
    // The line feed comes after 20,010 bytes, so at 3000 bytes a time the line needs at least
    // seven reads.
    OutputReader reader = reader_over("W|1|2|3|4|" + word + "\nDONE\n", 3000);
    EXPECT_EQ(read_output_line(reader), "W|1|2|3|4|" + word);
    // Bytes read past a line feed have to wait in the reader for the next call, or DONE would be
    // lost.
    EXPECT_EQ(read_output_line(reader), "DONE");
    EXPECT_EQ(read_output_line(reader), std::nullopt);
}

TEST(ReadOutputLine, ByteOrderMarkOnlyAtTheStartIsDropped) {
    EXPECT_EQ(all_lines(reader_over("A\xEF\xBB\xBF\n")), std::vector<std::string>{"A\uFEFF"});
    // Trimming comes after the marks: one behind a blank stays.
    EXPECT_EQ(all_lines(reader_over(" \xEF\xBB\xBFP|0\n")), std::vector<std::string>{"\uFEFFP|0"});
}

TEST(NextNumberField, TakesAtMostFourFieldsSkippingWhatIsNoNumber) {
    std::vector<std::string_view> fields = {" 1 ", "zwei", "3", "4", "5"};
    WordFields rest{fields};
    EXPECT_EQ(next_number_field(rest), 1.0f);
    // "zwei" yields nothing but still uses up one of the four fields. A word line with such a
    // field therefore runs out of numbers before its fourth and is rejected, instead of taking its
    // text for a number.
    EXPECT_EQ(next_number_field(rest), 3.0f);
    EXPECT_EQ(next_number_field(rest), 4.0f);
    EXPECT_EQ(next_number_field(rest), std::nullopt);  // the fifth field is the word's text
    EXPECT_EQ(rest.taken, 4u);
}

TEST(ParseOcrOutput, ScalesBoxesByTheCopySize) {
    // Boxes arrive in pixels of the copy and leave as fractions of it: x = 247 / 2474 = 0.0998, y
    // = 350 / 3500 = 0.1.
    OcrResult result = parse({"P|0", "W|247|350|100|35|Rechnung", "DONE"}, {{2474, 3500}});
    ASSERT_EQ(result.words.size(), 1u);
    ASSERT_EQ(result.words[0].size(), 1u);
    const OcrWord& word = result.words[0][0];
    EXPECT_EQ(word.text, "Rechnung");
    EXPECT_NEAR(word.x, 0.0998, 0.00005);
    EXPECT_NEAR(word.y, 0.1, 0.00005);
    EXPECT_NEAR(word.w, 0.0404, 0.00005);
    EXPECT_NEAR(word.h, 0.01, 0.00005);
    EXPECT_EQ(word.x, 247.0f / 2474.0f);  // single precision, as the content stream expects
    EXPECT_FALSE(result.warning);
}

TEST(ParseOcrOutput, AcceptsOnlyWellFormedWordLines) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // Numbers may have blanks, a plus sign, decimals or an exponent, but not hex, nan or inf; 1e39
    // is beyond a float. The text is all that follows the fourth number, so "a|b" keeps its bar.
    // On this copy of 100 by 100, a box from -1 to 100 passes, while one from 50 to 110 does not.
    std::vector<Case> cases = {
        {"W|1|2|3|4|Wort", {"Wort"}},
        {"W|1|2|3|4|a|b", {"a|b"}},
        {"W| 1 |+2|3.5|4e0|  Wort \t", {"Wort"}},
        {"W|-1|2|3|4|Rand", {"Rand"}},
        {"W|1|zwei|3|4|Wort", {}},
        {"W|1|2|3|4", {}},
        {"W|1|2|3|4|", {}},
        {"W|1|2|3|4|   ", {}},
        {"W|1|2|3", {}},
        {"W|0x1|2|3|4|hex", {}},
        {"W|nan|2|3|4|unplaceable", {}},
        {"W|1|inf|3|4|unplaceable", {}},
        {"W|1|2|3|1e39|unplaceable", {}},
        // A box must lie on the copy, give or take a pixel of rounding at its edges.
        {"W|0|0|10|3e38|riesig", {}},
        {"W|0|0|100|100|Seite", {"Seite"}},
        {"W|-1|0|101|101|Rand", {"Rand"}},
        {"W|-3|2|3|4|links", {}},
        {"W|50|50|60|10|breit", {}},
        {"W|5|5|-2|4|verkehrt", {}},
        {"W |1|2|3|4|Wort", {}},
        {"w|1|2|3|4|Wort", {}},
        {"X|1|2|3|4|Wort", {}},
    };
    for (const Case& c : cases) {
        // The page line has to come first, since words before any page line are dropped.
        OcrResult result = parse({"P|0", c.line}, {{100, 100}});
        EXPECT_EQ(texts(result.words[0]), c.words) << c.line;
        EXPECT_FALSE(result.warning) << c.line;
    }
}

TEST(ParseOcrOutput, PageLinesChooseWhereWordsGo) {
    // A valid page line selects the page for the words after it; an invalid one selects none, so
    // its words are dropped rather than added to the previous page. 18446744073709551616 is 2 to
    // the power of 64: wrapped around it would be 0, and its word would turn up on page 0.
    OcrResult result = parse(
        {
            "W|1|2|3|4|before any page",
            "P|+2",
            "W|1|2|3|4|two",
            "P|-1",
            "W|1|2|3|4|after an invalid page",
            "P|0",
            "W|1|2|3|4|zero",
            "P|",
            "W|1|2|3|4|after an empty page",
            "P| 1 ",
            "W|1|2|3|4|one",
            "P|5",
            "W|1|2|3|4|beyond the document",
            "P|18446744073709551616",  // beyond 64 bits
            "W|1|2|3|4|beyond 64 bits",
            "P",
            "W|1|2|3|4|after a bare P",
            "DONE",
            "W|1|2|3|4|after DONE, still page unset",
        },
        {{10, 10}, {10, 10}, {10, 10}});
    // One entry per copy, indexed by page number and not by the order in which the pages arrived.
    ASSERT_EQ(result.words.size(), 3u);
    EXPECT_EQ(texts(result.words[0]), std::vector<std::string>{"zero"});
    EXPECT_EQ(texts(result.words[1]), std::vector<std::string>{"one"});
    EXPECT_EQ(texts(result.words[2]), std::vector<std::string>{"two"});
    EXPECT_FALSE(result.warning);
}

TEST(ParseOcrOutput, AnErrorDropsEveryWordAndEndsTheOutput) {
    struct Case {
        std::string error_line;
        std::string warning;
    };
    std::vector<Case> cases = {
        {"ERROR|NOOCR", NOOCR_WARNING},
        {"ERROR| NOOCR ", NOOCR_WARNING},
        {"ERROR", "Texterkennung fehlgeschlagen: "},
        {"ERROR|", "Texterkennung fehlgeschlagen: "},
        {"ERROR|Zugriff verweigert | 0x80070005",
         "Texterkennung fehlgeschlagen: Zugriff verweigert | 0x80070005"},
    };
    for (const Case& c : cases) {
        // Words on both sides of the error show that earlier ones are thrown away and later ones
        // ignored; the second error must not replace the first one's warning.
        OcrResult result = parse({"P|0", "W|1|2|3|4|early", c.error_line, "P|1", "W|1|2|3|4|late",
                                  "ERROR|second error", "DONE"},
                                 {{10, 10}, {10, 10}});
        // The pages keep their entries, only emptied, so indexing by page still works after an
        // error.
        EXPECT_EQ(result.words.size(), 2u);
        EXPECT_TRUE(result.words[0].empty() && result.words[1].empty()) << c.error_line;
        EXPECT_EQ(result.warning, c.warning) << c.error_line;
    }
}

// A missing DONE is not treated as an error: the words stay and no warning is given.
TEST(ParseOcrOutput, OutputCutOffBeforeDoneKeepsTheWordsSoFar) {
    OcrResult result = parse({"P|0", "W|1|2|3|4|kept", "P|1"}, {{10, 10}, {10, 10}});
    EXPECT_EQ(texts(result.words[0]), std::vector<std::string>{"kept"});
    EXPECT_TRUE(result.words[1].empty());
    EXPECT_FALSE(result.warning);
}

// An answer over a bound costs its page the words and gives the warning that names the page
// in the document; up to the bound, and on the other pages, every word stays.
TEST(ReadOcrAnswer, APageOverTheWordOrLineBoundGoesWithoutText) {
    auto words = [](std::size_t count) {
        std::string lines;
        for (std::size_t i = 0; i < count; ++i)
            lines += "W|1|2|3|4|w\n";
        return lines;
    };
    // Sized so that prefix and word together make a line of exactly OCR_MAX_LINE_BYTES; the extra
    // "x" in the fourth case takes it one byte over.
    const std::string long_word(OCR_MAX_LINE_BYTES - std::string("W|1|2|3|4|").size(), 'x');
    struct Case {
        std::string first_page_lines;
        std::size_t first_page_words;  // what page 0 keeps; a page over a bound keeps none
    };
    // A page over a bound also loses its ordinary words, whether they come after the long line or
    // before it. The last case is a line of blanks: its length counts although trimming would
    // leave nothing.
    std::vector<Case> cases = {
        {words(OCR_MAX_WORDS_PER_PAGE), OCR_MAX_WORDS_PER_PAGE},
        {words(OCR_MAX_WORDS_PER_PAGE + 1), 0},
        {"W|1|2|3|4|" + long_word + "\n", 1},
        {"W|1|2|3|4|" + long_word + "x\nW|1|2|3|4|w\n", 0},
        {"W|1|2|3|4|w\n" + std::string(20 * OCR_MAX_LINE_BYTES, ' ') + "\n", 0},
    };
    for (const Case& c : cases) {
        // The second page shows that reading finds its place again after an overlong line.
        OutputReader reader =
            reader_over("P|0\n" + c.first_page_lines + "P|1\nW|1|2|3|4|kept\nDONE\n");
        std::vector<CopySize> copies = {{10, 10}, {10, 10}};
        // The 4 is how many pages of the document precede these copies, so page 0 here is named as
        // 4 + 0 + 1 = "Seite 5".
        OcrAnswer answer = read_ocr_answer(reader, copies, 4);
        EXPECT_FALSE(answer.failed());
        // result() is called on an rvalue and may empty the answer, so failed() is asked first.
        OcrResult result = std::move(answer).result();
        ASSERT_EQ(result.words.size(), 2u);
        EXPECT_EQ(result.words[0].size(), c.first_page_words) << c.first_page_lines.size();
        EXPECT_EQ(texts(result.words[1]), std::vector<std::string>{"kept"});
        if (c.first_page_words == 0) {
            EXPECT_EQ(result.warning, "Seite 5: zu viel erkannter Text");
        } else {
            EXPECT_FALSE(result.warning) << *result.warning;
        }
    }
}

TEST(ParseOcrOutput, WarningsFollowTheLanguageOfTheUserInterface) {
    // The destructor resets the language however the test is left; it is a global, and the German
    // texts expected in other tests depend on it.
    struct Reset {
        ~Reset() { UI_LANGUAGE = 0; }
    } reset;
    UI_LANGUAGE = 1;
    EXPECT_EQ(parse({"ERROR|NOOCR"}, {}).warning,
              "Windows has no text recognition installed for this language (Settings › Time & "
              "Language › Language).");
    UI_LANGUAGE = 2;
    // Only the introduction is translated; the reason is passed on as the script wrote it.
    EXPECT_EQ(parse({"ERROR|Accès refusé"}, {}).warning,
              "Échec de la reconnaissance de texte : Accès refusé");
}

}  // namespace vyk
