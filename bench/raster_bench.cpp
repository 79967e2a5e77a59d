// Page-sized pixel work against a plain pass that reads every byte of the same page once.
// Run: build with -DVYK_BENCH=ON, then build/bench/raster_bench. Compare each time with
// PlainPass of the same run.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "bench_pages.h"
#include "raster/codecs.h"
#include "raster/transform.h"
#include "straighten/thumbnail.h"
#include "support/recording_backend.h"

extern char** environ;

namespace {

void PlainPass(benchmark::State& state) {
    const PageImage& page = scanned_a4_page();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::uint8_t byte : page.samples) sum += byte;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond);

void MakeThumbnail(benchmark::State& state) {
    const PageImage& page = scanned_a4_page();
    RecordingUi ui;
    for (auto _ : state) {
        benchmark::DoNotOptimize(make_thumbnail(ui.context, page));
        ui.backend->textures_made.clear();
    }
}
BENCHMARK(MakeThumbnail)->Unit(benchmark::kMillisecond);

void RotateQuarter(benchmark::State& state) {
    const PageImage& page = scanned_a4_page();
    for (auto _ : state) benchmark::DoNotOptimize(rotate_quarter(page, true));
}
BENCHMARK(RotateQuarter)->Unit(benchmark::kMillisecond);

// The page as a quality-85 JPEG, written once where djpeg can read it.
const std::filesystem::path& jpeg_file() {
    static const std::filesystem::path path = [] {
        const auto encoded = encode_jpeg(scanned_a4_page(), 85);
        const auto& bytes = std::get<std::vector<std::uint8_t>>(encoded);
        auto file = std::filesystem::temp_directory_path() /
                    ("vyk-bench-" + std::to_string(getpid()) + ".jpg");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }();
    return path;
}

void DecodeJpegFile(benchmark::State& state) {
    const auto& path = jpeg_file();
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(decode_image(bytes, path));
    }
}
BENCHMARK(DecodeJpegFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// djpeg decoding the same file to PPM thrown away; wall time, process start included.
void Djpeg(benchmark::State& state) {
    const std::string path = jpeg_file().string();
    char* argv[] = {const_cast<char*>("djpeg"), const_cast<char*>("-outfile"),
                    const_cast<char*>("/dev/null"), const_cast<char*>(path.c_str()), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawnp(&child, "djpeg", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("djpeg not found (libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
}
BENCHMARK(Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(jpeg_file());
    return 0;
}
