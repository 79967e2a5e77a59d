// Time of a save with text recognition against Tesseract alone on the same page images, one
// after the other, measured side by side. Usage: bench_ocr_save [pages] [rounds] [lines]
//
// The pages are 300 dpi A4 pages of printed German text, 40 lines each; with `lines` given they
// are strips of that many lines across the width of A4 (long documents in little time). Their
// copies for recognition are the pages themselves (no side above 3500 pixels), so Tesseract alone
// gets the very same images: they are written as 8-bit RGB PNG files beforehand, as the save writes
// its copies.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/export_pdf.h"
#include "platform/process_id.h"
#include "raster/codecs.h"
#include "raster/convert.h"
#include "text_page.h"

namespace vyk {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
const std::vector<std::string> TEXT = {
    "Sehr geehrte Damen und Herren wir bedanken uns für Ihre Bestellung vom zwölften März",
    "Die Lieferung der Bücher erfolgt in der nächsten Woche durch unseren Versand",
    "Bitte überweisen Sie den Betrag innerhalb von vierzehn Tagen auf unser Konto",
    "Für Rückfragen stehen wir Ihnen montags bis freitags gern zur Verfügung",
    "Die Rechnung enthält alle Positionen Ihres Auftrags mit den jeweiligen Preisen",
    "Mit freundlichen Grüßen aus Köln und einen schönen Tag wünscht Ihnen das Team",
};

// A full page of text, its lines taken from TEXT starting at a page-dependent line.
std::vector<std::string> page_lines(std::size_t page, std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(TEXT[(page + i) % TEXT.size()]);
    return lines;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int run_benchmark(int argc, char** argv) {
    std::size_t page_count = argc > 1 ? std::stoul(argv[1]) : 10;
    int rounds = argc > 2 ? std::stoi(argv[2]) : 3;
    std::size_t line_count = argc > 3 ? std::stoul(argv[3]) : 40;
    // A full page holds the 40 lines; a strip is as high as its lines (42-pixel type, 1.6 apart)
    // and the printer's margins of 8 % of the width above and below need.
    std::uint32_t height = argc > 3 ? std::uint32_t(400 + 68 * line_count) : 3508;
    // A folder of this run's own: two runs at once must not remove each other's pages.
    fs::path folder =
        fs::temp_directory_path() / ("vyk-bench-ocr-" + std::to_string(platform::process_id()));
    fs::create_directories(folder);

    std::vector<JobPage> pages;
    std::string file_list;
    for (std::size_t i = 0; i < page_count; ++i) {
        PageImage image = print_text_page(2480, height, page_lines(i, line_count), 42).image;
        auto png = encode_png(to_rgb8(image));
        fs::path file = folder / ("page_" + std::to_string(i) + ".png");
        const auto& bytes = png.value();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        file_list += " '" + file.string() + "'";
        pages.push_back({std::make_shared<const PageImage>(std::move(image)), 300.0f, {}});
    }
    std::string tesseract_alone =
        "for f in" + file_list + "; do tesseract \"$f\" - -l deu tsv >/dev/null 2>&1; done";

    std::vector<double> save_times, tesseract_times, ratios;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        Result<ExportSuccess> result =
            export_pdf(pages, 85, std::string("de-DE"), std::nullopt, folder / "saved.pdf");
        double save = seconds_since(start);
        if (!result || result->ocr_warning) {
            std::fprintf(stderr, "the save did not recognise text\n");
            return 1;
        }
        start = Clock::now();
        if (std::system(tesseract_alone.c_str()) != 0) {
            std::fprintf(stderr, "tesseract failed\n");
            return 1;
        }
        double alone = seconds_since(start);
        std::printf("round %d: save with OCR %.2f s, tesseract alone %.2f s, ratio %.3f\n", round,
                    save, alone, save / alone);
        save_times.push_back(save), tesseract_times.push_back(alone);
        ratios.push_back(save / alone);
    }
    std::printf(
        "%zu pages of %zu lines, median of %d rounds: save with OCR %.2f s, "
        "tesseract alone %.2f s, save / tesseract %.3f\n",
        page_count, line_count, rounds, median(save_times), median(tesseract_times),
        median(ratios));
    fs::remove_all(folder);
    return 0;
}

}  // namespace vyk

int main(int argc, char** argv) {
    return vyk::run_benchmark(argc, argv);
}
