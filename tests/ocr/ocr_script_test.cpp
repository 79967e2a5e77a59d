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
        .write(reinterpret_cast<const char*>(std::get<0>(png).data()),
               std::streamsize(std::get<0>(png).size()));
    return path.string();
}
}  // namespace

TEST(FillOcrScript, QuotesEveryPathAndDropsQuotesFromTheLanguage) {
#ifdef _WIN32
    std::vector<std::string> paths = {"C:\\Temp\\it's\\page_0.png", "C:\\O\u2019Brien\\page_1.png"};
    EXPECT_EQ(
        fill_ocr_script("$l = '@@LANG@@'; @(@@FILES@@)", "de'-DE'", paths),
        "$l = 'de-DE'; @('C:\\Temp\\it''s\\page_0.png', 'C:\\O\u2019\u2019Brien\\page_1.png')");
    EXPECT_EQ(fill_ocr_script("@(@@FILES@@)", "de-DE", {}), "@()");
#else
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

}  // namespace vyk
