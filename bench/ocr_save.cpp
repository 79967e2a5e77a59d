// A save with text recognition against Tesseract alone on the same page images, run on all
// cores at once (OMP_THREAD_LIMIT=1, one process per core), measured side by side in every
// round. Usage: bench_ocr_save [pages] [rounds] [lines]
//
// A second reference runs Tesseract the same way on the copies the save hands to the engine
// (scaled to at most 3500 pixels, as the engine must get them): the save's own share of its time
// is its ratio to that run, while the ratio to the first also holds what the scaling costs the
// engine.
//
// The pages are noisy 300 dpi A4 scans of printed German text, colour and grey in turn, 40 lines
// each; with `lines` given they are strips of that many lines across the width of A4 (long
// documents in little time). Tesseract alone reads the same pictures from PNG files written
// beforehand in their own pixel format. The
// words the save recognises are summed up in a digest, which must not change with the way the
// copies are written.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "ocr/recognize_text.h"
#include "pdf/export_pdf.h"
#include "raster/codecs.h"
#include "raster/resize.h"
#include "support/noisy_scan.h"

namespace vyk {

namespace fs = std::filesystem;
using Clock = BenchClock;

namespace {

// The number of words and a digest of their texts and boxes (to four decimals).
std::pair<std::size_t, std::size_t> word_digest(const OcrResult& result) {
    std::size_t count = 0, digest = 0;
    for (std::size_t page = 0; page < result.words.size(); ++page) {
        for (const OcrWord& word : result.words[page]) {
            char box[96];
            std::snprintf(box, sizeof box, "|%zu|%.4f|%.4f|%.4f|%.4f", page, word.x, word.y, word.w,
                          word.h);
            digest = digest * 1000003u ^ std::hash<std::string>{}(word.text + box);
            ++count;
        }
    }
    return {count, digest};
}
}  // namespace

int run_benchmark(int argc, char** argv) {
    const std::size_t page_count = argc > 1 ? std::stoul(argv[1]) : 10;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 5;
    const std::uint32_t line_count = argc > 3 ? std::uint32_t(std::stoul(argv[3])) : 40;
    // A full page holds the 40 lines; a strip is as high as its lines (42-pixel type, 1.6 apart)
    // and the printer's margins of 8 % of the width above and below need.
    const std::uint32_t height = argc > 3 ? 400 + 68 * line_count : 3508;
    // Of this run alone: other runs of the benchmark may be going on at the same time.
    const fs::path folder =
        fs::temp_directory_path() / ("vyk-bench-ocr-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    std::vector<JobPage> pages;
    std::vector<SharedImage> images;
    std::string file_list, copy_list;
    for (std::size_t i = 0; i < page_count; ++i) {
        PageImage image =
            noisy_scan({.height = height, .colour = i % 2 == 0, .lines = line_count}, i);
        const fs::path file = folder / ("page_" + std::to_string(i) + ".png");
        write_png_file(image, file).value();
        file_list.append("'").append(file.string()).append("' ");
        const CopySize size = ocr_copy_size(image.width, image.height);
        const fs::path copy = folder / ("copy_" + std::to_string(i) + ".png");
        write_png_file(resize_triangle(image, size.width, size.height), copy,
                       PngCompression::Stored)
            .value();
        copy_list.append("'").append(copy.string()).append("' ");
        images.push_back(std::make_shared<const PageImage>(std::move(image)));
        pages.push_back({images.back(), 300.0f, {}});
    }
    auto tesseract_on = [cores](const std::string& files) {
        return "for f in " + files +
               "; do printf '%s\\n' \"$f\"; done | OMP_THREAD_LIMIT=1 xargs -P " +
               std::to_string(cores) + " -I{} tesseract {} - -l deu tsv >/dev/null 2>&1";
    };
    const std::string tesseract_alone = tesseract_on(file_list);
    const std::string tesseract_on_copies = tesseract_on(copy_list);
    // Seconds of one run of the command, or a negative number when it failed.
    auto timed = [](const std::string& command) {
        const Clock::time_point start = Clock::now();
        return std::system(command.c_str()) == 0 ? seconds_since(start) : -1.0;
    };

    const Clock::time_point recognition_start = Clock::now();
    const OcrResult recognised = recognize_text(images, "de-DE");
    const double recognition = seconds_since(recognition_start);
    const auto [word_count, digest] = word_digest(recognised);
    std::printf(
        "%zu noisy pages (colour and grey), %u cores; words recognised: %zu, digest %016zx; "
        "recognition alone (copies and engine, once, before the rounds) %.2f s\n",
        page_count, cores, word_count, digest, recognition);
    if (recognised.warning) std::printf("warning: %s\n", recognised.warning->c_str());

    std::vector<double> save_times, tesseract_times, copy_times, ratios, copy_ratios;
    for (int round = 0; round < rounds; ++round) {
        const double alone = timed(tesseract_alone);
        const double on_copies = timed(tesseract_on_copies);
        if (alone < 0 || on_copies < 0) {
            std::fprintf(stderr, "tesseract failed\n");
            return 1;
        }
        const Clock::time_point start = Clock::now();
        const Result<ExportSuccess> result =
            export_pdf(pages, 85, std::string("de-DE"), std::nullopt, folder / "saved.pdf");
        const double save = seconds_since(start);
        if (!result || result->ocr_warning) {
            std::fprintf(stderr, "the save did not recognise text\n");
            return 1;
        }
        std::printf(
            "round %d: tesseract alone %.2f s, on the copies %.2f s, save with OCR %.2f s, ratio "
            "%.3f, to the copies %.3f\n",
            round, alone, on_copies, save, save / alone, save / on_copies);
        save_times.push_back(save), tesseract_times.push_back(alone);
        copy_times.push_back(on_copies);
        ratios.push_back(save / alone), copy_ratios.push_back(save / on_copies);
    }
    const Spread r = spread(ratios), s = spread(save_times), t = spread(tesseract_times);
    const Spread rc = spread(copy_ratios), tc = spread(copy_times);
    std::printf(
        "%zu pages of %u lines, %d rounds (min / median / max): save ÷ tesseract %.3f / %.3f / "
        "%.3f; save ÷ tesseract on the copies %.3f / %.3f / %.3f; save %.2f / %.2f / %.2f s; "
        "tesseract alone %.2f / %.2f / %.2f s; on the copies %.2f / %.2f / %.2f s\n",
        page_count, line_count, rounds, r.min, r.median, r.max, rc.min, rc.median, rc.max, s.min,
        s.median, s.max, t.min, t.median, t.max, tc.min, tc.median, tc.max);
    fs::remove_all(folder);
    return 0;
}

}  // namespace vyk

int main(int argc, char** argv) {
    return vyk::run_benchmark(argc, argv);
}
