// Saving 20 colour A4 pages at 300 dpi (no text recognition), measured side by side in one run
// against
//   (a) ImageMagick: convert page*.png -compress jpeg -quality 85 out.pdf (Debian's policy
//       forbids the PDF coder and caps the pixel cache; the driver lifts the cache limits with a
//       policy file of its own and writes through the PDF/A coder, the same PDF writer)
//   (b) the single-core libjpeg-turbo limit: cjpeg -quality 85 -sample 1x1 of each page, one
//       after the other, summed and divided by the cores.
// The runs of the three alternate, and the medians are compared. Each run also times the steps
// of a save one by one on the same document (page preparation, assembling, and the write
// with and without its fsync), which splits the save's time. Then the peak memory of one save
// is set against the document's pixels, one working copy per core and the output file.
//
// Usage: bench_save [runs] [folder]   (runs defaults to 5; the folder holds the page files)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pdf/assemble_pdf.h"
#include "pdf/export_pdf.h"
#include "pdf/page_preparation.h"
#include "platform/file_replace.h"

namespace vyk {

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int PAGES = 20;
constexpr std::uint32_t WIDTH = 2480, HEIGHT = 3508;  // A4 at 300 dpi

// A page that costs what a scanned one costs: paper with sensor noise, lines of dark "type"
// and a colour photograph with smooth shading.
SharedImage make_page(unsigned seed) {
    auto page = std::make_shared<PageImage>(PageImage{PixelFormat::Rgb8, WIDTH, HEIGHT, {}});
    page->samples.resize(page->byte_count());
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0, 2.5f);
    auto set = [&](std::uint32_t x, std::uint32_t y, float r, float g, float b) {
        std::uint8_t* p = &page->samples[(std::size_t(y) * WIDTH + x) * 3];
        p[0] = std::uint8_t(std::clamp(r + noise(random), 0.0f, 255.0f));
        p[1] = std::uint8_t(std::clamp(g + noise(random), 0.0f, 255.0f));
        p[2] = std::uint8_t(std::clamp(b + noise(random), 0.0f, 255.0f));
    };
    std::uniform_int_distribution<int> glyph(0, 9);
    for (std::uint32_t y = 0; y < HEIGHT; ++y) {
        bool type_row = y > 300 && y < 2200 && (y % 60) < 34;
        for (std::uint32_t x = 0; x < WIDTH; ++x) {
            bool photo = y >= 2400 && y < 3300 && x >= 250 && x < 2230;
            if (photo) {
                float u = float(x) / WIDTH, v = float(y - 2400) / 900;
                set(x, y, 120 + 100 * u, 90 + 120 * v * (1 - u), 200 - 150 * v);
            } else if (type_row && x > 250 && x < 2230 && (x / 18 + y / 60 * 7) % 10 < 7 &&
                       glyph(random) < 6) {
                set(x, y, 30, 30, 35);
            } else {
                set(x, y, 246, 244, 238);
            }
        }
    }
    return page;
}

std::vector<JobPage> make_document() {
    std::vector<JobPage> pages(PAGES);
    std::vector<std::thread> makers;
    for (int i = 0; i < PAGES; ++i) {
        makers.emplace_back([&pages, i] {
            pages[i] = JobPage{make_page(unsigned(i) + 1), 300, {}};
        });
    }
    for (auto& maker : makers)
        maker.join();
    return pages;
}

void write_ppm(const fs::path& path, const PageImage& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.samples.data()),
              std::streamsize(image.byte_count()));
}

int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds_of(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string page_name(const fs::path& folder, int i, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "page%02d.%s", i + 1, extension);
    return (folder / name).string();
}

long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The steps of one save, timed one by one.
struct Split {
    double prepare = 0, assemble = 0, write = 0, safe_write = 0;
};

// The same bytes as the safe write, to a new file renamed into place, but without the fsync.
void write_unsynced(const fs::path& path, const FilePieces& pieces) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        for (const Bytes& piece : pieces)
            out.write(reinterpret_cast<const char*>(piece.data()), std::streamsize(piece.size()));
    }
    fs::rename(temporary, path);
}

Split time_steps(const std::vector<JobPage>& document, const fs::path& folder, bool synced_first) {
    Split split;
    std::vector<SharedImage> images;
    for (const JobPage& page : document)
        images.push_back(page.image);
    Result<std::vector<PreparedPage>> prepared;
    split.prepare = seconds_of([&] {
        prepared = prepare_pages(document, images, std::vector<std::vector<OcrWord>>(PAGES), 85);
    });
    Result<FilePieces> pieces;
    split.assemble =
        seconds_of([&] { pieces = assemble_pdf(std::move(*prepared), "steps", std::nullopt); });
    const FilePieces& file = *pieces;
    auto safe = [&] {
        split.safe_write = seconds_of([&] { platform::replace_file(folder / "steps.pdf", file); });
    };
    auto plain = [&] {
        split.write = seconds_of([&] { write_unsynced(folder / "plain.pdf", file); });
    };
    if (synced_first) {
        safe();
        plain();
    } else {
        plain();
        safe();
    }
    return split;
}

long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int run_benchmark(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "vyk-save-bench";
    fs::create_directories(folder);
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    std::vector<JobPage> document = make_document();
    std::size_t pixel_bytes = 0;
    for (const JobPage& page : document)
        pixel_bytes += page.image->byte_count();
    long before_save_kib = resident_kib();
    long peak_before_kib = peak_kib();

    // The page files of the yardsticks: PPM for cjpeg, PNG (made by ImageMagick) for convert.
    for (int i = 0; i < PAGES; ++i)
        write_ppm(page_name(folder, i, "ppm"), *document[i].image);
    for (int i = 0; i < PAGES; ++i) {
        if (run("convert '" + page_name(folder, i, "ppm") + "' '" + page_name(folder, i, "png") +
                "'") != 0) {
            std::fprintf(stderr, "convert failed\n");
            return 1;
        }
    }

    std::ofstream(folder / "policy.xml")
        << "<policymap>\n"
           "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
           "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
           "  <policy domain=\"resource\" name=\"area\" value=\"4GiB\"/>\n"
           "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
           "</policymap>\n";
    setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);

    fs::path ours = folder / "ours.pdf", theirs = folder / "imagemagick.pdf";
    std::vector<double> save_times, magick_times, cjpeg_times;
    std::vector<Split> splits;
    bool first = true;
    long peak_after_first_kib = 0;
    for (int r = 0; r < runs; ++r) {
        save_times.push_back(seconds_of([&] {
            auto result = export_pdf(document, 85, std::nullopt, std::nullopt, ours);
            if (!result) std::fprintf(stderr, "save failed\n");
        }));
        if (first) peak_after_first_kib = peak_kib(), first = false;
        magick_times.push_back(seconds_of([&] {
            run("convert '" + (folder / "page").string() +
                "'[0-9][0-9].png -compress jpeg -quality 85 'PDFA:" + theirs.string() + "'");
        }));
        cjpeg_times.push_back(seconds_of([&] {
            for (int i = 0; i < PAGES; ++i) {
                run("cjpeg -quality 85 -sample 1x1 -outfile '" + (folder / "page.jpg").string() +
                    "' '" + page_name(folder, i, "ppm") + "'");
            }
        }));
        splits.push_back(time_steps(document, folder, r % 2 == 0));
        const Split& split = splits.back();
        std::printf(
            "run %d: save %.3f s, ImageMagick %.3f s, cjpeg sum %.3f s | steps: prepare %.3f, "
            "assemble %.3f, write %.3f, write with fsync %.3f\n",
            r + 1, save_times.back(), magick_times.back(), cjpeg_times.back(), split.prepare,
            split.assemble, split.write, split.safe_write);
    }

    double save = median(save_times), magick = median(magick_times), cjpeg = median(cjpeg_times);
    double cjpeg_per_core = cjpeg / cores;
    std::printf("\n%d pages %ux%u Rgb8, quality 85, %u cores, %d runs (medians)\n", PAGES, WIDTH,
                HEIGHT, cores, runs);
    std::printf("save                      %8.3f s\n", save);
    std::printf("ImageMagick convert       %8.3f s   ImageMagick / save = %.2f (target >= 5)\n",
                magick, magick / save);
    std::printf("cjpeg summed / %2u cores   %8.3f s   save / that       = %.2f (target <= 1.3)\n",
                cores, cjpeg_per_core, save / cjpeg_per_core);

    auto step = [&](double Split::*field) {
        std::vector<double> values;
        for (const Split& split : splits)
            values.push_back(split.*field);
        return median(values);
    };
    double prepare = step(&Split::prepare), write = step(&Split::write),
           safe_write = step(&Split::safe_write);
    std::printf("\nsteps, timed one by one (medians):\n");
    std::printf("  page preparation          %8.3f s   that / cjpeg per core = %.2f\n", prepare,
                prepare / cjpeg_per_core);
    std::printf("  assembling                %8.3f s\n", step(&Split::assemble));
    std::printf("  write, no fsync           %8.3f s\n", write);
    std::printf("  write with fsync (safe)   %8.3f s   the fsync's share   = %.3f s\n", safe_write,
                safe_write - write);

    std::uintmax_t output = fs::file_size(ours);
    double mib = 1024.0 * 1024.0;
    long extra_kib =
        std::max(0L, peak_after_first_kib - std::max(before_save_kib, peak_before_kib));
    std::printf("\nmemory: document pixels %.0f MiB, output file %.0f MiB, one page %.0f MiB\n",
                pixel_bytes / mib, output / mib, WIDTH * HEIGHT * 3 / mib);
    std::printf("        resident before the save %.0f MiB, peak after the first save %.0f MiB\n",
                before_save_kib / 1024.0, peak_after_first_kib / 1024.0);
    std::printf(
        "        the save's own peak %.0f MiB = %.2f pages (bound: %u working copies + "
        "output = %.0f MiB)\n",
        extra_kib / 1024.0, extra_kib * 1024.0 / (WIDTH * HEIGHT * 3), cores,
        (double(cores) * WIDTH * HEIGHT * 3 + output) / mib);
    return 0;
}

}  // namespace vyk

int main(int argc, char** argv) {
    return vyk::run_benchmark(argc, argv);
}
