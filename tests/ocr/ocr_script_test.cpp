// The built-in OCR script on its own: placeholders, and the Tesseract twin's line protocol.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ocr/ocr_output.h"
#include "ocr/ocr_script.h"
#include "ocr_pages.h"
#include "raster/codecs.h"
#include "scan/powershell.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "text_page.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {
// Runs the real OCR script as a child process and checks the lines it prints; filling
// placeholders, cleaning up in the Windows script and splitting pages into batches are checked
// without a process. Script runs get small PNG pages from a temporary folder, and script_output
// fills the template with their paths, starts the shell and gathers the answer. It reads the pipe
// to its end and closes it before waiting, because a child blocked on a full pipe would never
// exit.
std::vector<std::string> script_output(std::string_view language,
                                       const std::vector<std::string>& paths) {
    auto child = run_powershell(fill_ocr_script(ocr_script_template(), language, paths));
    auto& process = std::get<platform::ChildProcess>(child);
    std::optional<platform::OutputPipe> pipe = process.take_output();
    OutputReader reader(reading_from(*pipe));
    std::vector<std::string> lines;
    while (std::optional<std::string> line = read_output_line(reader))
        lines.push_back(*line);
    pipe.reset();
    process.wait();
    return lines;
}

std::string write_png(const fs::path& path, const std::vector<std::string>& lines) {
    auto png = encode_png(print_text_page(900, 200, lines, 40).image);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.value().data()),
               std::streamsize(png.value().size()));
    return path.string();
}
}  // namespace

TEST(FillOcrScript, QuotesEveryPathAndDropsQuotesFromTheLanguage) {
#ifdef _WIN32
    // Both kinds of quote must be doubled, since PowerShell ends a single-quoted string at the
    // typographic apostrophe U+2019 as well as at the plain one.
    std::vector<std::string> paths = {"C:\\Temp\\it's\\page_0.png", "C:\\O\u2019Brien\\page_1.png"};
    EXPECT_EQ(
        fill_ocr_script("$l = '@@LANG@@'; @(@@FILES@@)", "de'-DE'", paths),
        "$l = 'de-DE'; @('C:\\Temp\\it''s\\page_0.png', 'C:\\O\u2019\u2019Brien\\page_1.png')");
    EXPECT_EQ(fill_ocr_script("@(@@FILES@@)", "de-DE", {}), "@()");
#else
    // Inside single quotes a POSIX shell expands nothing, so $(x) and the backticks pass
    // unchanged. A quote in the path closes the string, adds an escaped quote and opens the string
    // again.
    std::vector<std::string> paths = {"/tmp/it's/page_0.png", "/tmp/$(x) `y`/page_1.png"};
    EXPECT_EQ(fill_ocr_script("lang='@@LANG@@'\nset -- @@FILES@@\n", "de'-DE'", paths),
              "lang='de-DE'\nset -- '/tmp/it'\\''s/page_0.png' '/tmp/$(x) `y`/page_1.png'\n");
    EXPECT_EQ(fill_ocr_script("set -- @@FILES@@", "de-DE", {}), "set -- ");
#endif
    // The language tag is inserted once; the placeholder it holds is not filled with the paths.
    EXPECT_EQ(fill_ocr_script("@@LANG@@ @@FILES@@", "@@FILES@@", {}), "@@FILES@@ ");
}

TEST(OcrScript, AnswersPageByPageAndStopsAtTheFirstFailure) {
    SKIP_WITHOUT_OCR_ENGINE();
    TempDir temp;
    // The missing page stands in the middle, so the output shows that page 0 was answered in full
    // and that page 2 was not begun.
    std::vector<std::string> paths = {write_png(temp / "a.png", {"Hallo Welt"}),
                                      (temp / "missing.png").string(),
                                      write_png(temp / "c.png", {"Noch eine"})};
    std::vector<std::string> lines = script_output("de-DE", paths);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "P|0");
    EXPECT_TRUE(lines[1].starts_with("W|") && lines[1].ends_with("|Hallo")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("W|") && lines[2].ends_with("|Welt")) << lines[2];
    EXPECT_EQ(lines[3], "P|1");
    EXPECT_EQ(lines[4],
              "ERROR|Error, cannot read input file " + paths[1] + ": No such file or directory");
}

// The answer is a single line with no P|0 ahead of it, whether the program or the model is absent.
// A run without pages is no failure and ends with DONE.
TEST(OcrScript, AnswersNoOcrWithoutTesseractOrItsModel) {
    SKIP_WITHOUT_OCR_ENGINE();
    TempDir temp;
    std::vector<std::string> paths = {write_png(temp / "a.png", {"Hallo"})};
    {
        ScopedEnv env;
        env.set("PATH", (temp / "nothing here").string());
        EXPECT_EQ(script_output("de-DE", paths), std::vector<std::string>{"ERROR|NOOCR"});
    }
    {
        ScopedEnv env;
        env.set("TESSDATA_PREFIX", temp.path().string());
        EXPECT_EQ(script_output("fr-FR", paths), std::vector<std::string>{"ERROR|NOOCR"});
    }
    EXPECT_EQ(script_output("it-IT", paths), std::vector<std::string>{"ERROR|NOOCR"});
    EXPECT_EQ(script_output("de-DE", {}), std::vector<std::string>{"DONE"});
}

// The Windows OCR script cannot run here (no PowerShell, no OCR engine): that each page lets go
// of its native objects, also when the page fails, is checked on its text.
TEST(WindowsOcrScript, DisposesEachPagesStreamDecoderAndBitmapInAFinally) {
    std::ifstream file(std::string(VYK_SOURCE_DIR) + "/assets/scripts/windows/ocr.ps1",
                       std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(file), {}};
    // Searches the script as stored, with @@FILES@@ still unfilled. The check below must stop the
    // test on npos, because substr throws for such a start.
    const std::size_t loop = script.find("foreach ($path in @(@@FILES@@))");
    ASSERT_NE(loop, std::string::npos);
    const std::size_t next_page = script.find("$i++", loop);
    const std::string page = script.substr(loop, next_page - loop);
    const std::size_t opened = page.find("$stream = Await");
    const std::size_t cleanup = page.find("} finally {");
    ASSERT_NE(opened, std::string::npos);
    ASSERT_NE(cleanup, std::string::npos);
    // A search that finds nothing gives npos, the largest value, so an absent try or
    // RecognizeAsync fails these two comparisons as well.
    EXPECT_LT(page.rfind("try {", opened), opened);
    EXPECT_LT(page.find("RecognizeAsync"), cleanup);
    const std::string finally = page.substr(cleanup);
    for (const char* held : {"$bitmap", "$decoder", "$stream"})
        EXPECT_NE(finally.find(held), std::string::npos) << held;
    EXPECT_NE(finally.find(".Dispose()"), std::string::npos);
    // Adding cleanup turns the offset within the finally text back into one within page. The two
    // are equal when no Dispose comes before the finally block.
    EXPECT_EQ(page.find(".Dispose()"), cleanup + finally.find(".Dispose()")) << page;
}

TEST(OcrBatches, AreTheLargestConsecutiveRunsThatFit) {
    // For the POSIX shell a command measures its script's bytes: "set -- " and 10 bytes per
    // quoted eight-letter path, with a blank between two of them, so k paths take 6 + 11k.
    using platform::ScriptHost;
    const std::string script = "set -- @@FILES@@";
    std::vector<std::string> ten;
    for (char c = 'a'; c < 'a' + 10; ++c)
        ten.push_back(std::string(8, c));
    // Quoted, the long path takes 32 bytes, so its command alone measures 7 + 32 = 39. With an
    // eight-letter neighbour it would be 39 + 1 + 10 = 50, over the limit of 48, while the last
    // two paths together need 28.
    std::vector<std::string> one_long = {"aaaaaaaa", std::string(30, 'b'), "cccccccc", "dddddddd"};
    using Batches = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        std::vector<std::string> paths;
        std::size_t limit;
        std::optional<Batches> batches;
    };
    Batches one_by_one;
    for (std::size_t i = 0; i < ten.size(); ++i)
        one_by_one.push_back({i, 1});
    // Without paths the command is still the seven bytes of "set -- ", so limit 7 gives one run of
    // zero pages and limit 6 gives no plan.
    for (const Case& c : std::vector<Case>{
             {ten, 116, Batches{{0, 10}}},                // all of them exactly
             {ten, 115, Batches{{0, 9}, {9, 1}}},         // one byte short
             {ten, 50, Batches{{0, 4}, {4, 4}, {8, 2}}},  // three runs, the last one shorter
             {ten, 17, one_by_one},
             {ten, 16, std::nullopt},                          // not even one page fits
             {one_long, 48, Batches{{0, 1}, {1, 1}, {2, 2}}},  // the long path runs alone
             {one_long, 38, std::nullopt},                     // ... or not at all
             {{}, 7, Batches{{0, 0}}},                         // no pages: one empty run
             {{}, 6, std::nullopt},
         }) {
        auto batches = plan_ocr_batches(script, "de-DE", c.paths, c.limit, ScriptHost::PosixShell);
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        // Both sides must agree on whether a plan exists before either optional is dereferenced
        // below.
        ASSERT_EQ(batches.has_value(), c.batches.has_value());
        if (!batches) continue;
        Batches got;
        for (const OcrBatch& batch : *batches)
            got.push_back({batch.first, batch.count});
        EXPECT_EQ(got, *c.batches);
    }
}

}  // namespace vyk
