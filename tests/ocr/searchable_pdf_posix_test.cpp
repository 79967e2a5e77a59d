// Searchable PDFs end to end: printed pages saved with text recognition by the real Tesseract,
// read back with poppler and qpdf.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "ocr/ocr_output.h"
#include "ocr_pages.h"
#include "pdf/export_pdf.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {
// Saves drawn pages as PDFs and judges the files through outside tools: qpdf checks and unpacks
// them, pdftotext lists the words of the text layer, and pdftoppm paints the first page. The word
// boxes recorded while drawing and those read back are both fractions of the page, so match_layer
// compares them without knowing resolution or paper size. Each test writes its file through save
// before text_layer reads it, inside a temporary folder that also serves as home.
const std::string NOOCR_WARNING(NO_RECOGNITION_FOR_LANGUAGE);

// A file that cannot be opened gives an empty string, not an error.
std::string read_text_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A word of the text layer as poppler finds it, page-normalised like the printed words.
struct LayerWord {
    std::string text;
    float x0, y0, x1, y1;
};

// The words of every page of the text layer, from pdftotext's bounding boxes.
std::vector<std::vector<LayerWord>> text_layer(const fs::path& pdf) {
    ToolResult bbox = run_tool({"pdftotext", "-bbox", pdf.string(), "-"});
    EXPECT_EQ(bbox.exit_code, 0);
    std::vector<std::vector<LayerWord>> pages;
    std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
                    R"re(yMax="([\d.]+)">([^<]*)</word>)re");
    // Word lines carry no page size, so the size from the last page line is kept to scale them. On
    // a page 600 wide, xMin 60 becomes 0.1.
    float width = 1, height = 1;
    std::istringstream lines(bbox.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            width = std::stof(m[1]), height = std::stof(m[2]);
            // Added even when the page has no words, so an index in the result is the page's index
            // and an empty layer shows as an empty list.
            pages.emplace_back();
        } else if (std::regex_search(line, m, word) && !pages.empty()) {
            pages.back().push_back({m[5], std::stof(m[1]) / width, std::stof(m[2]) / height,
                                    std::stof(m[3]) / width, std::stof(m[4]) / height});
        }
    }
    return pages;
}

struct LayerMatch {
    std::size_t printed = 0, found = 0, in_place = 0;
};

// Each printed word paired with a layer word of the same text, in reading order; in place when
// the layer word's centre lies over the printed word (with half its height to spare).
LayerMatch match_layer(const std::vector<PrintedWord>& printed,
                       const std::vector<LayerWord>& layer) {
    LayerMatch match{printed.size()};
    // A layer word is spent once paired, so a word printed twice needs two layer words to count as
    // found twice.
    std::vector<bool> used(layer.size(), false);
    for (const PrintedWord& word : printed) {
        for (std::size_t i = 0; i < layer.size(); ++i) {
            if (used[i] || layer[i].text != word.text) continue;
            used[i] = true;
            ++match.found;
            float cx = (layer[i].x0 + layer[i].x1) / 2, cy = (layer[i].y0 + layer[i].y1) / 2;
            // Widens the box upwards and downwards, not sideways: a word at y 0.10 with height
            // 0.02 accepts centres from 0.09 to 0.13.
            float slack = word.h / 2;
            if (cx >= word.x && cx <= word.x + word.w && cy >= word.y - slack &&
                cy <= word.y + word.h + slack) {
                ++match.in_place;
            }
            // Stops at the first unused word of the same text even if it lies elsewhere, so
            // in_place can fall below found but not exceed it.
            break;
        }
    }
    return match;
}

std::vector<JobPage> job_pages(const std::vector<TextPage>& pages) {
    std::vector<JobPage> job;
    for (const TextPage& page : pages) {
        // The image is copied, so the same pages can be saved a second time and compared
        // afterwards.
        job.push_back({std::make_shared<const PageImage>(page.image), 150.0f, {}});
    }
    return job;
}

ExportSuccess save(const std::vector<TextPage>& pages, const std::optional<std::string>& ocr,
                   const fs::path& path) {
    Result<ExportSuccess> result = export_pdf(job_pages(pages), 85, ocr, std::nullopt, path);
    // Records the failure without ending the test; the caller then gets a default ExportSuccess.
    if (!result) ADD_FAILURE() << result.error();
    EXPECT_EQ(run_tool({"qpdf", "--check", path.string()}).exit_code, 0) << path;
    return result.has_value() ? result.value() : ExportSuccess{};
}

// The first page as poppler paints it, in grey.
std::string rendering(const fs::path& pdf) {
    fs::path prefix = pdf.parent_path() / (pdf.stem().string() + "_render");
    EXPECT_EQ(
        run_tool({"pdftoppm", "-r", "50", "-gray", "-singlefile", pdf.string(), prefix.string()})
            .exit_code,
        0);
    // With -singlefile pdftoppm adds the extension to the prefix but no page number.
    return read_text_file(prefix.string() + ".pgm");
}

class SearchablePdfTest : public testing::Test {
  protected:
    SearchablePdfTest() {
        env.set("TMPDIR", temp.path().string()).set("HOME", temp.path().string());
    }
    // Declared before env, so the folder still exists when env is destroyed.
    TempDir temp;
    ScopedEnv env;
};
}  // namespace

TEST_F(SearchablePdfTest, TheTextLayerHoldsThePrintedWordsInvisiblyOverThem) {
    for (const LanguagePage& language : language_pages()) {
        std::vector<TextPage> pages = {print_a4_page(language.lines, false),
                                       print_a4_page(language.lines, true)};
        fs::path searchable = temp / (language.tag + ".pdf");
        fs::path plain = temp / (language.tag + "_plain.pdf");
        EXPECT_FALSE(save(pages, language.tag, searchable).ocr_warning);
        save(pages, std::nullopt, plain);

        std::vector<std::vector<LayerWord>> layer = text_layer(searchable);
        ASSERT_EQ(layer.size(), pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            LayerMatch match = match_layer(pages[i].words, layer[i]);
            // At least 95 percent in whole numbers: of 40 printed words, 38 must be found.
            EXPECT_GE(match.found * 100, match.printed * 95) << language.tag << " page " << i;
            EXPECT_EQ(match.in_place, match.found) << language.tag << " page " << i;
        }
        // The layer paints nothing: the page looks exactly like the one saved without it.
        EXPECT_EQ(rendering(searchable), rendering(plain)) << language.tag;
        std::string expanded = (temp / "expanded.pdf").string();
        // The QDF form holds content streams uncompressed, so the operators can be searched for as
        // plain text.
        ASSERT_EQ(
            run_tool({"qpdf", "--qdf", "--object-streams=disable", searchable.string(), expanded})
                .exit_code,
            0);
        std::string content = read_text_file(expanded);
        std::size_t shown = 0, invisible = 0;
        for (std::size_t at = content.find(" Tj"); at != std::string::npos;
             at = content.find(" Tj", at + 1)) {
            ++shown;
        }
        for (std::size_t at = content.find("BT 3 Tr"); at != std::string::npos;
             at = content.find("BT 3 Tr", at + 1)) {
            ++invisible;
        }
        // Without this check a file with no text at all would pass the next one as 0 equals 0.
        EXPECT_GT(shown, 0u);
        EXPECT_EQ(invisible, shown) << "every word is set in render mode 3";
        EXPECT_TRUE(text_layer(plain).at(0).empty());
    }
}

TEST_F(SearchablePdfTest, AnUninstalledLanguageSavesWithoutTextLayerAndWarns) {
    TempDir no_models;
    ScopedEnv models;
    models.set("TESSDATA_PREFIX", no_models.path().string());
    std::vector<TextPage> pages = {print_a4_page(language_pages()[0].lines)};
    fs::path path = temp / "ohne.pdf";
    // Missing recognition costs the text layer, not the file: the export still succeeds, or save
    // would record a failure, and the reason arrives as a warning.
    EXPECT_EQ(save(pages, "de-DE", path).ocr_warning, NOOCR_WARNING);
    ASSERT_TRUE(fs::exists(path));
    std::vector<std::vector<LayerWord>> layer = text_layer(path);
    ASSERT_EQ(layer.size(), 1u);
    EXPECT_TRUE(layer[0].empty());
}

}  // namespace vyk
