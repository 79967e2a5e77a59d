// Page-sized pixel work against a plain pass that reads every byte of the same page once, and
// decoding a page JPEG against djpeg. Build with -DVYK_BENCH=ON and run bench/bench_raster;
// compare each time with PlainPass (or Djpeg) of the same run.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>

#include "raster/codecs.h"
#include "raster/convert.h"
#include "raster/resize.h"
#include "raster/transform.h"
#include "straighten/thumbnail.h"
#include "support/recording_backend.h"

extern char** environ;

namespace vyk {

namespace {

// A 2480 × 3508 Rgb8 page (A4 at 300 dpi) that looks like a scanned letter: slightly noisy
// paper, lines of dark word blocks, a coloured stamp.

PageImage make_page() {
    PageImage page;
    page.format = PixelFormat::Rgb8;
    page.width = 2480;
    page.height = 3508;
    page.samples.resize(page.byte_count());
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-6, 6);
    std::uniform_int_distribution<int> word(40, 260);
    for (std::uint32_t y = 0; y < page.height; ++y) {
        // Text lines of 40 px with 30 px gaps between 300 and 3200.
        const bool text_row = y > 300 && y < 3200 && (y - 300) % 70 < 40;
        std::uint32_t x = 200;
        std::uint32_t next_gap = 200 + std::uint32_t(word(random));
        for (std::uint32_t column = 0; column < page.width; ++column) {
            std::uint8_t* p = page.samples.data() + (std::size_t(y) * page.width + column) * 3;
            int value = 244 + noise(random);
            if (text_row && column >= 200 && column < 2280) {
                if (column >= next_gap) {
                    x = next_gap + 25;
                    next_gap = x + std::uint32_t(word(random));
                }
                if (column >= x && column < next_gap) value = 30 + noise(random);
            }
            const bool stamp = y > 3250 && y < 3450 && column > 1800 && column < 2200;
            p[0] = std::uint8_t(value);
            p[1] = std::uint8_t(stamp ? value / 3 : value);
            p[2] = std::uint8_t(stamp ? value / 2 : value);
        }
    }
    return page;
}

const PageImage& scanned_a4_page() {
    static const PageImage page = make_page();
    return page;
}

void PlainPass(benchmark::State& state) {
    const PageImage& page = scanned_a4_page();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::uint8_t byte : page.samples)
            sum += byte;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond)->UseRealTime();

const PageImage& grey_a4_page() {
    static const PageImage page = to_gray8(scanned_a4_page());
    return page;
}

// The plain pass over the grey page: the yardstick of the grey resize.
void PlainPassGrey(benchmark::State& state) {
    const PageImage& page = grey_a4_page();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::uint8_t byte : page.samples)
            sum += byte;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainPassGrey)->Unit(benchmark::kMillisecond)->UseRealTime();

// The triangle resize to the straightening preview's size: 900 px on the longer side. It runs
// on several cores, so wall time is what counts.
void resize_to_preview(benchmark::State& state, const PageImage& page) {
    const std::uint32_t width = page.width * 900 / page.height;
    for (auto _ : state)
        benchmark::DoNotOptimize(resize_triangle(page, width, 900));
}

void ResizeTriangleRgb(benchmark::State& state) {
    resize_to_preview(state, scanned_a4_page());
}
BENCHMARK(ResizeTriangleRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

void ResizeTriangleGrey(benchmark::State& state) {
    resize_to_preview(state, grey_a4_page());
}
BENCHMARK(ResizeTriangleGrey)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    for (auto _ : state)
        benchmark::DoNotOptimize(rotate_quarter(page, true));
}
BENCHMARK(RotateQuarter)->Unit(benchmark::kMillisecond);

// A file removed when the program ends.
struct TemporaryFile {
    std::filesystem::path path;
    ~TemporaryFile() { std::filesystem::remove(path); }
};

// The page as a quality-85 JPEG, written once where djpeg can read it.
const std::filesystem::path& jpeg_file() {
    static const TemporaryFile file{[] {
        const auto encoded = encode_jpeg(scanned_a4_page(), 85);
        const auto& bytes = encoded.value();
        auto file = std::filesystem::temp_directory_path() /
                    ("vyk-bench-" + std::to_string(getpid()) + ".jpg");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }()};
    return file.path;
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

}  // namespace vyk
