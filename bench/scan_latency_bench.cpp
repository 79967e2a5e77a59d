// The time from "Scannen" to the first scanned page for an A4 colour page at 300 dpi from SANE's
// test backend, against scanimage alone writing the same page; and how long a cancel takes.
// Each iteration is one whole scan next to scanimage alone writing PNG and writing an
// uncompressed TIFF, its fastest format. The counters give min, median and max of first page ÷
// scanimage as PNG (ratio_png_*) and of first page ÷ the faster of the two (ratio_fastest_*).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench_stats.h"
#include "main/app.h"
#include "main/scan_start.h"
#include "platform/process.h"

namespace vyk {

namespace fs = std::filesystem;
using Clock = BenchClock;
using namespace std::chrono_literals;

namespace {
// SANE's test backend, configured in a folder of our own, and the temporary folder of the jobs.
const fs::path& bench_folder() {
    static const fs::path folder = [] {
        fs::path root = fs::temp_directory_path() / ("scan-latency-" + std::to_string(::getpid()));
        fs::create_directories(root / "sane");
        fs::create_directories(root / "tmp");
        std::ofstream(root / "sane" / "dll.conf") << "test\n";
        std::ofstream(root / "sane" / "test.conf") << "geometry_max 400.0\n";
        setenv("SANE_CONFIG_DIR", (root / "sane").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        return root;
    }();
    return folder;
}

struct BenchApp {
    App app;
    BenchApp(ScanSource source, std::uint32_t dpi, ColorMode mode) {
        auto [sender, receiver] = make_channel<AppMessage>();
        app.message_tx = sender;
        app.message_rx = receiver;
        app.cancel_flag = make_cancel_flag();
        app.scanners = {{"test:0", "Noname frontend-tester"}};
        app.scan_options = {dpi, PaperSize::A4, mode, source, false};
    }
    AppMessage next() { return *app.message_rx.receive_for(60s); }
    void run_to_end() {
        for (;;) {
            AppMessage message = next();
            if (!std::holds_alternative<PageScanned>(message)) break;
        }
        app.scanning = false;
    }
};

// scanimage alone, writing the page in the given format: until it has printed the file's name,
// which it does once the file is complete.
double scanimage_alone(const std::string& format) {
    fs::path out = bench_folder() / "alone";
    fs::create_directories(out);
    auto start = Clock::now();
    auto started = platform::start_process(
        "scanimage", {"--device-name=test:0", "--mode=Color", "--resolution=300", "-l", "0", "-t",
                      "0", "-x", "8.27in", "-y", "11.69in", "--format=" + format,
                      "--batch=" + (out / ("page_%03d." + format)).string(), "--batch-print",
                      "--batch-count=1"});
    auto& child = std::get<platform::ChildProcess>(started);
    auto pipe = child.take_output();
    char buffer[4096];
    pipe->read(buffer);
    double seconds = seconds_since(start);
    while (pipe->read(buffer).value_or(0) > 0) {
    }
    child.wait();
    fs::remove_all(out);
    return seconds;
}

// From start_scan to the first PageScanned message.
double first_page_scanned(BenchApp& bench) {
    auto start = Clock::now();
    start_scan(bench.app, UiContext());
    AppMessage first = bench.next();
    double seconds = seconds_since(start);
    bench.run_to_end();
    return std::holds_alternative<PageScanned>(first) ? seconds : -1;
}

double median(std::vector<double> values) {
    return spread(std::move(values)).median;
}

// min, median and max of the values as counters name_min, name_median and name_max.
void count_spread(benchmark::State& state, const std::string& name, std::vector<double> values) {
    const Spread s = spread(std::move(values));
    state.counters[name + "_min"] = s.min;
    state.counters[name + "_median"] = s.median;
    state.counters[name + "_max"] = s.max;
}

// The two in turn, so that both see the same machine; the ratio is taken pair by pair.
void BM_FirstPageAgainstScanimage(benchmark::State& state) {
    bench_folder();
    BenchApp bench(ScanSource::Flatbed, 300, ColorMode::Color);
    std::vector<double> png, tiff, app, ratio_png, ratio_fastest;
    for (auto _ : state) {
        const double as_png = scanimage_alone("png");
        const double as_tiff = scanimage_alone("tiff");
        const double ours = first_page_scanned(bench);
        if (ours < 0) state.SkipWithError("no page scanned");
        png.push_back(as_png);
        tiff.push_back(as_tiff);
        app.push_back(ours);
        ratio_png.push_back(ours / as_png);
        ratio_fastest.push_back(ours / std::min(as_png, as_tiff));
        state.SetIterationTime(ours);
    }
    state.counters["scanimage_png_ms"] = median(png) * 1000;
    state.counters["scanimage_tiff_ms"] = median(tiff) * 1000;
    state.counters["first_page_ms"] = median(app) * 1000;
    count_spread(state, "ratio_png", ratio_png);
    count_spread(state, "ratio_fastest", ratio_fastest);
}

// From the press of "Abbrechen" during a feeder run to the run's cancelled summary.
void BM_CancelToSummary(benchmark::State& state) {
    bench_folder();
    BenchApp bench(ScanSource::Feeder, 600, ColorMode::Grayscale);
    for (auto _ : state) {
        start_scan(bench.app, UiContext());
        bench.next();  // the first page: the scanner is now busy with the second
        auto start = Clock::now();
        bench.app.cancel_flag->store(true);
        bench.run_to_end();
        state.SetIterationTime(seconds_since(start));
    }
}
}  // namespace

BENCHMARK(BM_FirstPageAgainstScanimage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(BM_CancelToSummary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace vyk
