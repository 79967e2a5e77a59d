// Text recognition of a save with the real engine: Tesseract through the built-in script.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "i18n/path_text.h"
#include "ocr/ocr_output.h"
#include "ocr/ocr_script.h"
#include "ocr/recognize_text.h"
#include "ocr_pages.h"
#include "platform/environment.h"
#include "platform/process_id.h"
#include "scan/powershell.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {
const std::string NOOCR_WARNING(NO_RECOGNITION_FOR_LANGUAGE);

// The largest this process has been in memory so far.
long peak_memory_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Takes the page by value: a temporary's image is moved in without copying its samples, while
// passing page.image of a named page copies it and leaves the test its own. The const pointer lets
// one list of images serve several recognize_text calls.
SharedImage share(PageImage image) {
    return std::make_shared<const PageImage>(std::move(image));
}

// Each test gets its own system temporary folder, so the "Vyk Orvel" folder and the run's
// folder in it can be looked at and played with.
class RecognizeTextTest : public testing::Test {
  protected:
    // The variables are set before each test body runs, because the recognizer looks up the
    // temporary folder when it is called.
    RecognizeTextTest() {
        env.set("TMPDIR", temp.path().string()).set("HOME", temp.path().string());
    }

    // Has to name the same folder as recognize_text does. If the two drift apart, the checks that
    // the folder is gone hold trivially; the tests that plant files in it, such as the one with a
    // folder in the way of page_1.png, then fail and show it.
    fs::path run_folder() const {
        return temp / "Vyk Orvel" / ("ocr_" + std::to_string(platform::process_id()));
    }

    // Members are destroyed in reverse order, so env ends before the folder its variables point
    // to.
    TempDir temp;
    ScopedEnv env;
};
}  // namespace

TEST(OcrCopySize, LimitsTheLongerSideTo3500Pixels) {
    struct Case {
        std::uint32_t width, height, copy_width, copy_height;
    };
    // At 4960 x 7016 the width becomes 4960 * 3500 / 7016 = 2474.3, cut to 2474. For 10000 x 10
    // the height of 3.5 is cut to 3, and for 10 x 100000 the width of 0.35 is raised to 1, since a
    // side must not vanish. Pages within the limit keep their size and are not enlarged.
    for (Case c : std::vector<Case>{{4960, 7016, 2474, 3500},
                                    {2480, 3508, 2474, 3500},
                                    {3500, 2000, 3500, 2000},
                                    {10000, 10, 3500, 3},
                                    {10, 100000, 1, 3500},
                                    {1, 1, 1, 1}}) {
        CopySize size = ocr_copy_size(c.width, c.height);
        EXPECT_EQ(size.width, c.copy_width) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.copy_height) << c.width << " x " << c.height;
    }
}

TEST_F(RecognizeTextTest, FindsThePrintedWordsOfEveryPageWhereTheyAre) {
    for (const LanguagePage& language : language_pages()) {
        // A grey page, a colour page and one wider than the copies, which is scaled down.
        std::vector<TextPage> pages = {
            print_a4_page(language.lines, false),
            print_a4_page(language.lines, true),
            print_text_page(4200, 1400, {language.lines[1], language.lines[2]}, 80),
        };
        std::vector<SharedImage> images;
        for (const TextPage& page : pages)
            images.push_back(share(page.image));

        OcrResult result = recognize_text(images, language.tag);
        // The streamed part is evaluated only when the check fails, which is just when a warning
        // exists to dereference.
        EXPECT_FALSE(result.warning) << *result.warning;
        // Ends the test on a wrong count, because the loop below indexes the words by page.
        ASSERT_EQ(result.words.size(), pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            WordMatch match = match_words(pages[i].words, result.words[i]);
            // Integer division rounds the bound down: of 10 printed words 9 are enough, of 20 it
            // takes 19. Missed words are tolerated within that bound, but a word that was found
            // has to be in place.
            EXPECT_GE(match.found, match.printed * 95 / 100) << language.tag << " page " << i;
            EXPECT_EQ(match.in_place, match.found) << language.tag << " page " << i;
        }
        // Checked inside the loop, so each language's run has to make the folder afresh and remove
        // it again.
        EXPECT_FALSE(fs::exists(run_folder()));
        EXPECT_TRUE(fs::is_directory(temp / "Vyk Orvel"));  // stays for the next run
    }
}

// hardware_concurrency may return 0. The floor of 2 then still gives 5 pages, so page 3 is blank
// even in the smallest run.
TEST_F(RecognizeTextTest, ManyPagesAtOnceKeepTheirOrder) {
    // More pages than processors, every fifth one blank, so Tesseract processes finish out of
    // order while their answers must not.
    std::size_t count = 2 * std::max(2u, std::thread::hardware_concurrency()) + 1;
    // Page 4 reads "Seite 104" and page 3 nothing. The number differs from page to page, so it
    // tells which page an answer belongs to.
    auto printed = [](std::size_t i) {
        return i % 5 == 3 ? std::vector<std::string>{}
                          : std::vector{"Seite " + std::to_string(100 + i)};
    };
    std::vector<SharedImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        images.push_back(share(print_text_page(700, 160, printed(i), 40).image));
    }
    OcrResult result = recognize_text(images, "de-DE");
    ASSERT_FALSE(result.warning) << *result.warning;
    ASSERT_EQ(result.words.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        // A blank page keeps its own empty entry; leaving it out would shift the words of every
        // later page by one.
        if (printed(i).empty()) {
            EXPECT_TRUE(result.words[i].empty()) << "page " << i;
            continue;
        }
        // Guards the access to the second word. The first, "Seite", is the same on each printed
        // page and would not reveal a swap.
        ASSERT_EQ(result.words[i].size(), 2u) << "page " << i;
        EXPECT_EQ(result.words[i][1].text, std::to_string(100 + i));
    }
}

TEST_F(RecognizeTextTest, NoPagesGiveNoWordsAndNoWarning) {
    // The outer list has one entry per page, so no pages means an empty list and not one page
    // without words.
    OcrResult result = recognize_text({}, "en-US");
    EXPECT_TRUE(result.words.empty());
    EXPECT_FALSE(result.warning);
}

TEST_F(RecognizeTextTest, AMissingLanguageGivesTheNoEngineWarning) {
    TempDir empty_models;
    std::vector<SharedImage> images = {share(print_a4_page(language_pages()[0].lines).image),
                                       share(print_a4_page(language_pages()[1].lines).image)};
    // Two ways to lack a model: a folder without any, and the system's folder asked for Spanish.
    // The second case needs a machine where Spanish is not installed in that folder.
    for (auto [tessdata, tag] :
         {std::pair{empty_models.path().string(), "de-DE"},
          std::pair{std::string("/usr/share/tesseract-ocr/5/tessdata"), "es-ES"}}) {
        ScopedEnv models;
        models.set("TESSDATA_PREFIX", tessdata);
        OcrResult result = recognize_text(images, tag);
        // An optional without a value is unequal to any string, so this checks both that there is
        // a warning and what it says.
        EXPECT_EQ(result.warning, NOOCR_WARNING) << tag;
        // A failed run still gives one empty entry per page, so a caller may go on indexing by
        // page.
        ASSERT_EQ(result.words.size(), 2u);
        EXPECT_TRUE(result.words[0].empty() && result.words[1].empty());
        EXPECT_FALSE(fs::exists(run_folder()));
    }
}

TEST_F(RecognizeTextTest, PathsWithQuotesAndShellSyntaxStayPlainText) {
    // The name holds what a shell or PowerShell would act on if the path were pasted in unquoted:
    // both kinds of quotes, command substitutions, a separator, a backslash and the typographic
    // apostrophe, which PowerShell also takes as a single quote.
    fs::path odd = temp / "it's $(touch pwned) `touch pwned` ; touch pwned %s \\ \"x\" ’";
    fs::create_directory(odd);
    ScopedEnv tmpdir;
    tmpdir.set("TMPDIR", odd.string());
    fs::path before = fs::current_path();
    // A "touch pwned" that did run would write into the current folder, so that is moved to where
    // the check below looks for the file.
    fs::current_path(temp.path());

    TextPage page = print_a4_page(language_pages()[1].lines);
    OcrResult result = recognize_text(std::vector{share(page.image)}, "en-US");
    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // which could otherwise leave the test with it still changed.
    fs::current_path(before);

    EXPECT_FALSE(result.warning) << *result.warning;
    ASSERT_EQ(result.words.size(), 1u);
    EXPECT_GE(match_words(page.words, result.words[0]).found, page.words.size() * 95 / 100);
    EXPECT_FALSE(fs::exists(temp / "pwned"));
    EXPECT_FALSE(fs::exists(odd / "Vyk Orvel" / run_folder().filename()));
}

TEST_F(RecognizeTextTest, AFolderThatCannotBeMadeGivesTheSystemsText) {
    // The stream is a temporary and closes at the end of the statement, so the file is in place
    // before the run tries to make a folder below that name.
    std::ofstream(temp / "Vyk Orvel") << "a file where the folder should be";
    OcrResult result = recognize_text(std::vector{share(print_a4_page({"Wort"}).image)}, "de-DE");
    ASSERT_TRUE(result.warning);
    // Checks for the form of a system error without fixing its number or wording.
    EXPECT_NE(result.warning->find(" (os error "), std::string::npos) << *result.warning;
    ASSERT_EQ(result.words.size(), 1u);
    EXPECT_TRUE(result.words[0].empty());
}

TEST_F(RecognizeTextTest, ALeftoverFolderIsReusedAndRemoved) {
    // Process ids are used again, so a run can meet a folder with its own name. Its page_0.png has
    // to be overwritten with the new copy, and page_7.png, which a run of one page does not write,
    // has to go with the folder.
    fs::create_directories(run_folder());
    std::ofstream(run_folder() / "page_0.png") << "left over from an earlier save";
    std::ofstream(run_folder() / "page_7.png") << "another one";
    TextPage page = print_a4_page(language_pages()[2].lines);
    OcrResult result = recognize_text(std::vector{share(page.image)}, "fr-FR");
    EXPECT_FALSE(result.warning) << *result.warning;
    EXPECT_GE(match_words(page.words, result.words.at(0)).found, page.words.size() * 95 / 100);
    EXPECT_FALSE(fs::exists(run_folder()));
}

// Links left in the folder under the names of the copies: each copy is made as a file of its
// own, so what a link points to keeps its bytes and nothing is made where a link leads.
TEST_F(RecognizeTextTest, LinksPlantedAsCopiesLeadNowhere) {
    fs::create_directories(run_folder());
    const std::string precious = "the user's own bytes";
    std::ofstream(temp / "precious.txt") << precious;
    fs::create_symlink(temp / "precious.txt", run_folder() / "page_0.png");
    fs::create_symlink(temp / "made_there.png", run_folder() / "page_1.png");
    std::vector<SharedImage> images = {share(print_text_page(700, 160, {"Seite 100"}, 40).image),
                                       share(print_text_page(700, 160, {"Seite 101"}, 40).image)};

    OcrResult result = recognize_text(images, "de-DE");
    EXPECT_FALSE(result.warning) << *result.warning;
    ASSERT_EQ(result.words.size(), 2u);
    EXPECT_EQ(result.words[0].size(), 2u);
    EXPECT_EQ(result.words[1].size(), 2u);
    std::ifstream file(temp / "precious.txt");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(file), {}) == precious)
        << "a copy went through the link";
    EXPECT_FALSE(fs::exists(temp / "made_there.png"));
}

TEST_F(RecognizeTextTest, APageCopyThatCannotBeWrittenGivesTheSystemsText) {
    // Page 0 can be written and page 1 cannot, so the checks below show that one failed copy
    // empties the result for all pages. Removing the run folder also has to cope with this folder
    // inside it.
    fs::create_directories(run_folder() / "page_1.png");  // a folder in the way of the file
    std::vector<SharedImage> images = {share(print_a4_page({"eins"}).image),
                                       share(print_a4_page({"zwei"}).image)};
    OcrResult result = recognize_text(images, "de-DE");
    EXPECT_EQ(result.warning, "Is a directory (os error 21)");
    ASSERT_EQ(result.words.size(), 2u);
    EXPECT_TRUE(result.words[0].empty() && result.words[1].empty());
    EXPECT_FALSE(fs::exists(run_folder()));
}

// An engine that answers ten million words for the first page: that page goes without text
// and the warning names it, the second page keeps its words, and the answer is never held in
// memory as a whole.
TEST_F(RecognizeTextTest, TenMillionWordsForAPageLeaveItWithoutTextAndWarn) {
    fs::path bin = temp / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "tesseract")
        << "#!/bin/sh\n"
           "case $1 in --list-langs) printf 'List of available languages (1):\\ndeu\\n'; exit 0 ;;"
           " esac\n"
           "row='5\t1\t1\t1\t1\t1\t10\t10\t20\t20\t96'\n"
           "case $1 in\n"
           "*/page_0.png) awk -v row=\"$row\" 'BEGIN { for (i = 0; i < 10000000; i++)"
           " print row \"\\tWort\" }' ;;\n"
           "*) printf '%s\\tSeite\\n%s\\tzwei\\n' \"$row\" \"$row\" ;;\n"
           "esac\n";
    fs::permissions(bin / "tesseract", fs::perms::owner_all);
    env.set("PATH", bin.string() + ":" + platform::environment_variable("PATH").value_or(""));
    std::vector<SharedImage> images = {share(print_text_page(700, 160, {"eins"}, 40).image),
                                       share(print_text_page(700, 160, {"zwei"}, 40).image)};

    [[maybe_unused]] long peak_before = peak_memory_kib();
    OcrResult result = recognize_text(images, "de-DE");
    EXPECT_EQ(result.warning, "Seite 1: zu viel erkannter Text");
    ASSERT_EQ(result.words.size(), 2u);
    EXPECT_TRUE(result.words[0].empty());
    EXPECT_EQ(result.words[1].size(), 2u);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The words of one page at its bound take a few megabytes; the whole answer, held as lines
    // and words, well over a gigabyte. (The sanitizers keep freed memory for a while.)
    EXPECT_LT(peak_memory_kib() - peak_before, 200 * 1024);
#endif
}

// Long documents: the script runs over consecutive batches of pages whose commands fit a
// limit, here one set small enough that a few pages need several runs.
class BatchedRecognitionTest : public RecognizeTextTest {
  protected:
    // The command that runs the script over the copies of the first `count` pages.
    std::size_t command_for_pages(std::size_t count) const {
        // Repeats the steps of a real run, from the file names to the finished command, so the
        // result is the exact size at which `count` pages still fit. The language is part of the
        // command, so tests using this limit ask for "de-DE" as well.
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < count; ++i)
            paths.push_back(path_text(run_folder() / ("page_" + std::to_string(i) + ".png")));
        return command_size(script_command(fill_ocr_script(ocr_script_template(), "de-DE", paths)));
    }

    // Page i reads "Seite " and 100 + i, two words that tell it from its neighbours.
    static std::vector<SharedImage> numbered_pages(std::size_t count) {
        std::vector<SharedImage> images;
        for (std::size_t i = 0; i < count; ++i)
            images.push_back(
                share(print_text_page(700, 160, {"Seite " + std::to_string(100 + i)}, 40).image));
        return images;
    }
};

// Boxes are compared without tolerance, because the grouping of the pages must not change what the
// engine reads on one of them. Lists of different length are unequal.
bool same_words(const std::vector<OcrWord>& a, const std::vector<OcrWord>& b) {
    return std::ranges::equal(a, b, [](const OcrWord& x, const OcrWord& y) {
        return x.text == y.text && x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h;
    });
}

TEST_F(BatchedRecognitionTest, ThreeBatchesGiveTheWordsOfOneRun) {
    std::vector<SharedImage> images = numbered_pages(6);
    // Six pages at two per command run as 0-1, 2-3 and 4-5. A two-digit page number would lengthen
    // its path and the batch holding it would no longer fit.
    std::size_t limit = command_for_pages(2);  // the page numbers 0 to 5 are one digit long

    OcrResult one_run = recognize_text(images, "de-DE");
    OcrResult batched = recognize_text(images, "de-DE", limit);
    ASSERT_FALSE(one_run.warning) << *one_run.warning;
    ASSERT_FALSE(batched.warning) << *batched.warning;
    ASSERT_EQ(batched.words.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(one_run.words[i].size(), 2u) << "page " << i;
        EXPECT_TRUE(same_words(batched.words[i], one_run.words[i])) << "page " << i;
    }
    EXPECT_FALSE(fs::exists(run_folder()));
}

TEST_F(BatchedRecognitionTest, AFailingPageInTheSecondBatchGivesTheWarningOfOneRun) {
    // Tesseract as installed, except that it cannot read the copy of page 3.
    fs::path bin = temp / "bin";
    fs::create_directories(bin);
    const std::string path = platform::environment_variable("PATH").value_or("");
    std::ofstream(bin / "tesseract")
        << "#!/bin/sh\n"
           "case $1 in */page_3.png) echo 'Error, cannot read input file' >&2; exit 1 ;; esac\n"
        << "PATH='" << path << "' exec tesseract \"$@\"\n";
    fs::permissions(bin / "tesseract", fs::perms::owner_all);
    env.set("PATH", bin.string() + ":" + path);

    std::vector<SharedImage> images = numbered_pages(6);
    OcrResult one_run = recognize_text(images, "de-DE");
    OcrResult batched = recognize_text(images, "de-DE", command_for_pages(2));

    ASSERT_TRUE(one_run.warning);
    EXPECT_TRUE(one_run.warning->starts_with("Texterkennung fehlgeschlagen: ")) << *one_run.warning;
    EXPECT_EQ(batched.warning, one_run.warning);
    ASSERT_EQ(batched.words.size(), images.size());
    for (const auto& words : batched.words)
        EXPECT_TRUE(words.empty());  // the words of the first batch are dropped too
}

TEST_F(BatchedRecognitionTest, NoEngineInABatchGivesTheNoEngineWarning) {
    TempDir empty_models;
    ScopedEnv models;
    models.set("TESSDATA_PREFIX", empty_models.path().string());
    std::vector<SharedImage> images = numbered_pages(3);
    // One page per command makes three batches that all lack the model, yet the result has to
    // carry the sentence once.
    OcrResult result = recognize_text(images, "de-DE", command_for_pages(1));
    EXPECT_EQ(result.warning, NOOCR_WARNING);
    ASSERT_EQ(result.words.size(), images.size());
    for (const auto& words : result.words)
        EXPECT_TRUE(words.empty());
}

TEST_F(BatchedRecognitionTest, APageTooLongForAnyCommandCannotStartAndWarns) {
    std::vector<SharedImage> images = numbered_pages(2);
    // One less than a single page needs. A batch cannot be split below one page, so the run ends
    // as a failed start with the system's text for an overlong argument list.
    OcrResult result = recognize_text(images, "de-DE", command_for_pages(1) - 1);
    EXPECT_EQ(result.warning,
              "PowerShell konnte nicht gestartet werden: Argument list too long (os error 7)");
    EXPECT_EQ(result.words.size(), images.size());
    EXPECT_TRUE(result.words[0].empty() && result.words[1].empty());
    EXPECT_FALSE(fs::exists(run_folder()));
}

}  // namespace vyk
