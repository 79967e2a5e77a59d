// Adding picture files to the document against decoding one of them, measured side by side in
// each round. Usage: bench_add_images [pages] [rounds]
//
// The files are noisy 300 dpi A4 scans written as PNG, colour and then grey. Per round: the time
// of reading and decoding one file alone (the first), the time of decoding all of them on all
// cores at once (one thread per core taking the next file, nothing else done), and the time of
// add_image_files over all of them. The yardstick is that one file's time × pages ÷ cores: the
// call at the machine's full width on an idle machine; the parallel decode shows what the
// machine's load leaves of that. The memory peak of the call is compared with the pages'
// pixels plus one page per core.
//
// The machine's width is how many files' worth of decoding all cores do in one file's time
// alone: every core decoding that first file at once, cores × one file ÷ their time. With fewer
// than one file per core's worth, no split of the work reaches the yardstick: the call's bound
// is cores ÷ width × yardstick.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_stats.h"
#include "main/app.h"
#include "main/page_list.h"
#include "raster/codecs.h"
#include "support/noisy_scan.h"

namespace vyk {

namespace fs = std::filesystem;
using Clock = BenchClock;

namespace {

// The process's resident memory and its peak since the last reset, in KiB.
long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Read and decode one file, as adding it does before the page is made.
double decode_one(const fs::path& file) {
    const auto start = Clock::now();
    std::vector<std::uint8_t> bytes(fs::file_size(file));
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    const auto decoded = decode_image(bytes, file);
    const double seconds = seconds_since(start);
    if (!decoded) std::fprintf(stderr, "the file did not decode\n");
    return seconds;
}

// Every file decoded at once on all cores, as fast as decoding alone can add them.
double decode_all_in_parallel(const std::vector<fs::path>& files, unsigned cores) {
    const auto start = Clock::now();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < std::min<std::size_t>(cores, files.size()); ++i) {
        threads.emplace_back([&] {
            for (std::size_t k = next++; k < files.size(); k = next++)
                decode_one(files[k]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return seconds_since(start);
}

// Every core decoding the same file at once: the time until the last is done.
double decode_on_every_core(const fs::path& file, unsigned cores) {
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < cores; ++i)
        threads.emplace_back([&] { decode_one(file); });
    for (std::thread& thread : threads)
        thread.join();
    return seconds_since(start);
}

void run(bool colour, std::size_t page_count, int rounds, const fs::path& folder) {
    std::vector<fs::path> files;
    std::uint64_t page_bytes = 0;
    for (std::size_t i = 0; i < page_count; ++i) {
        const PageImage image = noisy_scan({.colour = colour}, i);
        page_bytes = std::uint64_t(image.width) * image.height * 3;  // every added page is Rgb8
        files.push_back(folder / ("page_" + std::to_string(i) + ".png"));
        write_png_file(image, files.back()).value();
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const double bound_mib =
        double(page_bytes) * double(page_count + cores) / (1 << 20);  // pages + one per core
    std::printf("%s: %zu PNG files of %.1f MiB on average, %u cores\n", colour ? "colour" : "grey",
                page_count, double(fs::file_size(files[0])) / (1 << 20), cores);

    std::vector<double> ratios, parallel_ratios, adds, ones, peaks, widths;
    decode_one(files[0]);  // warms the file cache and the allocator
    for (int round = 0; round < rounds; ++round) {
        const double one = decode_one(files[0]);
        const double width = cores * one / decode_on_every_core(files[0], cores);
        const double parallel = decode_all_in_parallel(files, cores);
        malloc_trim(0);
        App app;
        const long before_kib = status_kib("VmRSS:");
        reset_peak();
        const auto start = Clock::now();
        add_image_files(app, UiContext(), files);
        const double add = seconds_since(start);
        const double peak_mib = double(status_kib("VmHWM:") - before_kib) / 1024;
        if (app.pages.size() != page_count) std::fprintf(stderr, "pages missing\n");
        const double yardstick = one * double(page_count) / cores;
        std::printf(
            "  round %d: one file %.3f s, width %.1f cores, all decoded in parallel %.3f s, added "
            "%.3f s; yardstick %.3f s, ratio %.3f, ratio to the parallel decode %.3f; "
            "peak %.0f MiB of %.0f MiB allowed (%.2f)\n",
            round, one, width, parallel, add, yardstick, add / yardstick, add / parallel, peak_mib,
            bound_mib, peak_mib / bound_mib);
        ratios.push_back(add / yardstick), adds.push_back(add), ones.push_back(one);
        parallel_ratios.push_back(add / parallel);
        peaks.push_back(peak_mib / bound_mib);
        widths.push_back(width);
    }
    const Spread r = spread(ratios), a = spread(adds), o = spread(ones), p = spread(peaks);
    const Spread q = spread(parallel_ratios), w = spread(widths);
    std::printf(
        "%s, %d rounds (min / median / max): add ÷ yardstick %.3f / %.3f / %.3f; add ÷ parallel "
        "decode %.3f / %.3f / %.3f; add %.3f / %.3f / %.3f s; one file %.3f / %.3f / %.3f s; "
        "width %.1f / %.1f / %.1f of %u cores (bound %.2f / %.2f / %.2f × yardstick); peak ÷ "
        "allowed %.2f / %.2f / %.2f\n",
        colour ? "colour" : "grey", rounds, r.min, r.median, r.max, q.min, q.median, q.max, a.min,
        a.median, a.max, o.min, o.median, o.max, w.min, w.median, w.max, cores, cores / w.max,
        cores / w.median, cores / w.min, p.min, p.median, p.max);
    for (const fs::path& file : files)
        fs::remove(file);
}
}  // namespace

int run_benchmark(int argc, char** argv) {
    // Large buffers always come from the system and go back to it when freed, so that the
    // resident memory before each round holds nothing of the previous one.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const std::size_t pages = argc > 1 ? std::stoul(argv[1]) : 20;
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 5;
    // Of this run alone: other runs of the benchmark may be going on at the same time.
    const fs::path folder =
        fs::temp_directory_path() / ("vyk-bench-add-images-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    run(true, pages, rounds, folder);
    run(false, pages, rounds, folder);
    fs::remove_all(folder);
    return 0;
}

}  // namespace vyk

int main(int argc, char** argv) {
    return vyk::run_benchmark(argc, argv);
}
