// Straightening measured three ways, each on pages with known content (the tests' renderer):
//
//   bench_straighten speed [runs]     straighten_page on 2480 × 3508 pages (rendered, and noisy
//                                     scans of a sheet turned on the bed and of a page with a dark
//                                     photo), side by side with Leptonica's deskew of the same
//                                     page (binarisation, pixFindSkew, pixRotate with area
//                                     mapping), in rounds that alternate which one goes first
//   bench_straighten accuracy         the detected angle against the truth on A4 pages at 300 dpi,
//                                     next to Leptonica's: rendered pages, then noisy scans of
//                                     printed text: with a straight border of scanner bed, whole
//                                     sheets turned on beds of several greys, dark photos low on
//                                     the page
//   bench_straighten memory [pages]   peak memory while `pages` straighten jobs run at once
//
// Run the speed figure once as it is and once under `taskset -c 0` for one core.

#include <leptonica/allheaders.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "main/straighten_job.h"
#include "straighten/straighten.h"
#include "support/noisy_scan.h"
#include "support/test_pages.h"

namespace vyk {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t A4_WIDTH = 2480, A4_HEIGHT = 3508;
// The bed around a sheet that lies turned on it, on every side while the sheet lies straight: a
// sheet of 18 × 26.7 cm on the A4 bed at 300 dpi.
constexpr std::uint32_t SHEET_MARGIN = 180;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Leptonica's own 32-bit RGB picture of the page.
PIX* to_pix(const PageImage& image) {
    PIX* pix = pixCreate(static_cast<l_int32>(image.width), static_cast<l_int32>(image.height), 32);
    l_uint32* data = pixGetData(pix);
    const l_int32 words_per_line = pixGetWpl(pix);
    const std::uint32_t step = channel_count(image.format);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.samples[(std::size_t(y) * image.width + x) * step];
            const std::uint8_t r = p[0], g = step == 1 ? p[0] : p[1], b = step == 1 ? p[0] : p[2];
            composeRGBPixel(r, g, b, &data[y * words_per_line + x]);
        }
    }
    return pix;
}

struct LeptonicaDeskew {
    float angle_deg = 0;  // the detected skew, in the tests' sign (lines' direction)
    bool found = false;
};

// Leptonica's deskew as pixDeskew does it: a 1-bit copy, the skew search, the rotation. The
// search sweeps ±10.5° like ours (pixFindSkew's own default stops at ±7°), with pixFindSkew's
// reductions and steps.
LeptonicaDeskew leptonica_deskew(PIX* page, bool rotate) {
    PIX* binary = pixConvertTo1(page, 130);
    l_float32 angle = 0, confidence = 0;
    const bool found =
        pixFindSkewSweepAndSearch(binary, &angle, &confidence, 4, 2, 10.5f, 1.0f, 0.01f) == 0 &&
        confidence > 0;
    pixDestroy(&binary);
    if (rotate) {
        PIX* rotated = pixRotate(page, angle * 3.14159265f / 180.0f, L_ROTATE_AREA_MAP,
                                 L_BRING_IN_WHITE, 0, 0);
        pixDestroy(&rotated);
    }
    // pixFindSkew gives the angle to turn by; the lines lie at the opposite angle.
    return {-angle, found};
}

void run_speed(int runs) {
    struct Page {
        const char* name;
        PageImage image;
    };
    const Page pages[] = {
        {"rendered, full sheet, colour 3°",
         render_test_page({.width = A4_WIDTH, .height = A4_HEIGHT, .angle_deg = 3.0f})},
        {"rendered, on background, colour 3°",
         render_test_page(
             {.width = A4_WIDTH, .height = A4_HEIGHT, .angle_deg = 3.0f, .paper_edge = 0.035f})},
        {"scan, sheet turned on bed 128, grey 8.4°", noisy_scan({.colour = false,
                                                                 .angle_deg = 8.4f,
                                                                 .bed = 128,
                                                                 .bed_width = SHEET_MARGIN,
                                                                 .sheet_turned = true})},
        {"scan, dark photo low, colour 3.63°",
         noisy_scan({.colour = true, .angle_deg = 3.63f, .dark_block = true})},
    };
    std::printf("%-42s %10s %12s %10s\n", "page (A4, 300 dpi)", "ours ms", "Leptonica ms", "ratio");
    for (const Page& page : pages) {
        PIX* pix = to_pix(page.image);
        std::vector<double> ours, theirs;
        const auto time_ours = [&] {
            const auto start = Clock::now();
            const auto result = straighten_page(page.image);
            const double time = milliseconds_since(start);
            if (!result || result->angle_rad == 0.0f) std::printf("  (not straightened!)\n");
            return time;
        };
        const auto time_theirs = [&] {
            const auto start = Clock::now();
            leptonica_deskew(pix, true);
            return milliseconds_since(start);
        };
        // The first round of each only warms up; the rounds alternate which one goes first.
        for (int run = 0; run < runs + 1; ++run) {
            double our_time = 0, their_time = 0;
            if (run % 2 == 0) {
                our_time = time_ours();
                their_time = time_theirs();
            } else {
                their_time = time_theirs();
                our_time = time_ours();
            }
            if (run == 0) continue;
            ours.push_back(our_time);
            theirs.push_back(their_time);
        }
        pixDestroy(&pix);
        std::printf("%-42s %10.1f %12.1f %10.2f\n", page.name, median(ours), median(theirs),
                    median(ours) / median(theirs));
    }
}

// Both measurements of one page: ours, and Leptonica's angle (0 when it finds none).
struct Measured {
    float detected = 0;  // our detected angle, also when too small to rotate
    float applied = 0;   // the angle the page was really turned by
    bool rotated = false, cropped = false;
    float leptonica = 0;
};

Measured measure(const PageImage& image) {
    Measured measured;
    const auto result = straighten_page(image);
    measured.detected = result ? -result->angle_deg : 0.0f;
    measured.rotated = result && result->angle_rad != 0.0f;
    measured.cropped = result && result->cropped;
    measured.applied = measured.rotated ? measured.detected : 0.0f;
    PIX* pix = to_pix(image);
    const LeptonicaDeskew theirs = leptonica_deskew(pix, false);
    pixDestroy(&pix);
    measured.leptonica = theirs.found ? theirs.angle_deg : 0.0f;
    return measured;
}

// The worst error of the applied angle over a set of pages, ours and Leptonica's, and how many of
// ours are within 0.2° of the truth.
struct Tally {
    double worst = 0, worst_leptonica = 0;
    int pages = 0, within = 0;

    void add(float truth, const Measured& m) {
        const double error = std::fabs(m.applied - truth);
        worst = std::max(worst, error);
        worst_leptonica = std::max(worst_leptonica, double(std::fabs(m.leptonica - truth)));
        ++pages;
        if (error <= MAX_ERROR_DEG) ++within;
    }
    void print(const char* what) const {
        std::printf("%s: %d of %d within %.1f°; largest error %.3f° (Leptonica %.3f°)\n", what,
                    within, pages, MAX_ERROR_DEG, worst, worst_leptonica);
    }
    static constexpr double MAX_ERROR_DEG = 0.2;
};

// Printed text scanned with sensor noise, as a user's scans look: sheets with a straight border
// of scanner bed 60 px wide (at 300 dpi) and the print turned, whole sheets turned on beds of
// several greys (full pages and short letters), and pages with a dense dark photo low on the
// page; colour and grey.
Tally run_scan_accuracy() {
    struct Set {
        const char* name;
        std::vector<float> angles;
        std::vector<std::uint8_t> beds;
        std::uint32_t bed_width;  // of the straight border, or around the unturned sheet
        bool sheet_turned, dark_block;
        std::vector<std::uint32_t> lines;  // of text: a full page, a short letter
    };
    const Set sets[] = {
        {"print turned inside a straight bed border",
         {-9.0f, -8.1f, -3.0f, 3.0f, 8.4f, 9.0f},
         {0, 60, 90, 128},
         60,
         false,
         false,
         {40}},
        {"sheet turned on the bed",
         {-9.0f, -7.3f, -5.55f, -3.6f, -1.26f, -0.45f, 0.62f, 2.4f, 3.63f, 5.55f, 6.8f, 8.4f, 9.0f},
         {60, 90, 128, 200},
         SHEET_MARGIN,
         true,
         false,
         {40, 8}},
        {"dark photo low on the page",
         {-8.4f, -5.0f, -3.6f, -1.5f, 1.5f, 3.63f, 6.0f, 9.0f},
         {0, 90},
         SHEET_MARGIN,
         true,
         true,
         {40}},
    };
    std::printf("\nnoisy scans of printed text (noise sigma 4):\n");
    std::printf("%7s %-6s %4s %-6s %5s %-5s %9s %7s %8s %8s %10s\n", "truth", "format", "bed",
                "sheet", "lines", "photo", "detected", "error", "rotated", "cropped", "Leptonica");
    Tally all;
    int page = 0;
    for (const Set& set : sets) {
        Tally tally;
        for (const float angle : set.angles) {
            for (const std::uint8_t bed : set.beds) {
                for (const std::uint32_t lines : set.lines) {
                    const bool colour = page++ % 2 == 0;
                    const Measured m = measure(noisy_scan({.colour = colour,
                                                           .angle_deg = angle,
                                                           .bed = bed,
                                                           .bed_width = set.bed_width,
                                                           .sheet_turned = set.sheet_turned,
                                                           .dark_block = set.dark_block,
                                                           .lines = lines}));
                    tally.add(angle, m);
                    all.add(angle, m);
                    std::printf("%7.2f %-6s %4s %-6s %5u %-5s %9.2f %7.2f %8s %8s %10.2f\n", angle,
                                colour ? "colour" : "grey",
                                bed ? std::to_string(bed).c_str() : "none",
                                bed && set.sheet_turned ? "turned" : "level", lines,
                                set.dark_block ? "yes" : "no", m.detected, m.applied - angle,
                                m.rotated ? "yes" : "no", m.cropped ? "yes" : "no", m.leptonica);
                }
            }
        }
        tally.print(set.name);
    }
    return all;
}

void run_accuracy() {
    struct Case {
        float angle;
        PixelFormat format;
        float edge;
        PageContent content;
    };
    const Case cases[] = {
        {-9.0f, PixelFormat::Rgb8, 0, PageContent::Text},
        {-7.3f, PixelFormat::Gray8, 0.035f, PageContent::Text},
        {-5.55f, PixelFormat::Rgb8, 0.035f, PageContent::Text},
        {-3.0f, PixelFormat::Gray8, 0, PageContent::Text},
        {-1.26f, PixelFormat::Rgb8, 0, PageContent::Text},
        {-0.45f, PixelFormat::Gray8, 0.035f, PageContent::Text},
        {0.0f, PixelFormat::Rgb8, 0, PageContent::Text},
        {0.0f, PixelFormat::Gray8, 0.035f, PageContent::Text},
        {0.0f, PixelFormat::Gray8, 0, PageContent::Rules},
        {0.33f, PixelFormat::Rgb8, 0, PageContent::Rules},
        {0.62f, PixelFormat::Rgb8, 0.035f, PageContent::Text},
        {1.9f, PixelFormat::Gray8, 0, PageContent::Text},
        {3.0f, PixelFormat::Rgb8, 0, PageContent::Text},
        {4.44f, PixelFormat::Gray8, 0.035f, PageContent::Text},
        {6.8f, PixelFormat::Rgb8, 0.035f, PageContent::Text},
        {8.17f, PixelFormat::Gray8, 0, PageContent::Text},
        {9.0f, PixelFormat::Rgb8, 0.035f, PageContent::Rules},
        {0.0f, PixelFormat::Gray8, 0, PageContent::Blank},
        {0.0f, PixelFormat::Rgb8, 0, PageContent::Blank},
    };
    std::printf("%7s %-6s %-5s %-6s %9s %7s %8s %8s %10s\n", "truth", "format", "edge", "content",
                "detected", "error", "rotated", "cropped", "Leptonica");
    Tally rendered;
    for (const Case& c : cases) {
        const Measured m = measure(render_test_page({.width = A4_WIDTH,
                                                     .height = A4_HEIGHT,
                                                     .angle_deg = c.angle,
                                                     .format = c.format,
                                                     .paper_edge = c.edge,
                                                     .content = c.content}));
        const char* content = c.content == PageContent::Text    ? "text"
                              : c.content == PageContent::Rules ? "rules"
                                                                : "blank";
        const bool counted = c.content != PageContent::Blank;
        if (counted) rendered.add(c.angle, m);
        std::printf("%7.2f %-6s %-5s %-7s %9.2f %7.2f %8s %8s %10.2f%s\n", c.angle,
                    c.format == PixelFormat::Rgb8 ? "colour" : "grey", c.edge > 0 ? "yes" : "no",
                    content, m.detected, m.applied - c.angle, m.rotated ? "yes" : "no",
                    m.cropped ? "yes" : "no", m.leptonica,
                    counted ? "" : "  (noise only, not counted)");
    }
    rendered.print("rendered pages");
    const Tally scans = run_scan_accuracy();
    std::printf("\n");
    rendered.print("all rendered pages");
    scans.print("all noisy scans");
}

long peak_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void run_memory(int pages) {
    const SharedImage image = std::make_shared<const PageImage>(render_test_page(
        {.width = A4_WIDTH, .height = A4_HEIGHT, .angle_deg = 3.0f, .paper_edge = 0.035f}));
    const long before = peak_rss_kib();
    auto [sender, receiver] = make_channel<AppMessage>();
    const auto start = Clock::now();
    for (int i = 0; i < pages; ++i) {
        spawn_job_thread(
            [job = StraightenJob{sender, image, UiContext{}}] { run_straighten_job(job); },
            [](const std::string& error) { std::fprintf(stderr, "%s\n", error.c_str()); });
    }
    // The user-interface thread applies each result as it arrives; the page then holds the new
    // image instead of the old one. Here the results are counted and let go.
    int received = 0;
    while (received < pages) {
        if (receiver.receive_for(std::chrono::milliseconds(100))) ++received;
    }
    const double seconds = milliseconds_since(start) / 1000;
    const long after = peak_rss_kib();
    const double page_mib = double(image->byte_count()) / (1 << 20);
    std::printf("%d jobs at once on %u cores, %.1f s; page %.1f MiB\n", pages,
                std::thread::hardware_concurrency(), seconds, page_mib);
    std::printf(
        "peak memory: %.0f MiB before the jobs, %.0f MiB with them: %.0f MiB for the jobs "
        "(%.1f pages' worth)\n",
        before / 1024.0, after / 1024.0, (after - before) / 1024.0,
        (after - before) / 1024.0 / page_mib);
}

}  // namespace

int run_benchmark(int argc, char** argv) {
    setMsgSeverity(L_SEVERITY_NONE);
    const std::string mode = argc > 1 ? argv[1] : "speed";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "speed") {
        run_speed(count > 0 ? count : 7);
    } else if (mode == "accuracy") {
        run_accuracy();
    } else if (mode == "memory") {
        run_memory(count > 0 ? count : 200);
    } else {
        std::fprintf(stderr, "usage: %s speed [runs] | accuracy | memory [pages]\n", argv[0]);
        return 2;
    }
    return 0;
}

}  // namespace vyk

int main(int argc, char** argv) {
    return vyk::run_benchmark(argc, argv);
}
