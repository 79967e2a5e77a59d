// A long document as the window shows it: the CPU time of one whole frame (tool bar, status bar,
// thumbnail strip and page view) with 200 pages, each with its thumbnail and five annotations,
// through the tests' headless harness (the GUI library's frame included, no GPU); and the memory
// one page's thumbnail texture takes in a real GL context (Mesa keeps textures in the process's
// own memory, so its growth is what the strip adds per page). Build with -DVYK_BENCH=ON and run
// bench/bench_frame under an X server (xvfb-run for a headless machine); without one the memory
// benchmark is skipped.

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gl_backend.h"
#include "main/app_create.h"
#include "main/job_messages.h"
#include "main/startup.h"
#include "scan/demo_page.h"
#include "straighten/thumbnail.h"
#include "support/headless_ui.h"
#include "ui/frame.h"

namespace vyk {

namespace {

constexpr std::size_t PAGES = 200;

// Five of the demo document's annotations: a highlighter stroke, a box, an arrow, a text and an
// ellipse.
std::vector<Annotation> five_annotations() {
    return {
        {AnnotationKind::Highlighter,
         {{0.1f, 0.378f}, {0.55f, 0.378f}},
         {},
         0.022f,
         {250, 204, 21}},
        {AnnotationKind::Rectangle, {{0.08f, 0.255f}, {0.62f, 0.325f}}, {}, 0.005f, {37, 99, 235}},
        {AnnotationKind::Arrow, {{0.8f, 0.3f}, {0.64f, 0.44f}}, {}, 0.005f, {220, 38, 38}},
        {AnnotationKind::Text, {{0.7f, 0.22f}}, "Wichtig!", 0.048f, {220, 38, 38}},
        {AnnotationKind::Ellipse, {{0.52f, 0.62f}, {0.88f, 0.72f}}, {}, 0.005f, {220, 38, 38}},
    };
}

// The program's own start, its files kept in a folder of the benchmark's, with no scanner
// backends to look through.
class Start {
  public:
    Start()
        : folder_(std::filesystem::temp_directory_path() /
                  ("vyk-frame-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(folder_ / "sane");
        for (const char* name : {"HOME", "APPDATA", "XDG_CONFIG_HOME"})
            setenv(name, folder_.c_str(), 1);
        setenv("SANE_CONFIG_DIR", (folder_ / "sane").c_str(), 1);
    }
    ~Start() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

  private:
    std::filesystem::path folder_;
};

// The demo scanner's A4 page at 150 dpi, once; every page of the document shares its pixels
// and has a thumbnail of its own.
std::unique_ptr<App> long_document(const UiContext& ui) {
    auto app = create_app(parse_startup_options({"vyk-orvel"}), ui);
    const ScannedPage scanned = make_demo_page(1, 150, false);
    const auto image = std::make_shared<const PageImage>(scanned.image);
    for (std::size_t i = 0; i < PAGES; ++i) {
        Page page;
        page.image = image;
        page.dpi = scanned.dpi;
        page.thumbnail = make_thumbnail(ui, *image);
        page.annotations = five_annotations();
        app->pages.push_back(std::move(page));
    }
    app->pages[0].selected = app->pages[1].selected = true;
    app->annotate = true;
    app->modified = true;
    return app;
}

void WholeFrame200Pages(benchmark::State& state) {
    Start start;
    HeadlessUi harness;
    std::unique_ptr<App> app = long_document(harness.ui());
    const auto build = [&] {
        apply_job_messages(*app, harness.ui());
        build_frame_ui(*app, harness.ui());
    };
    harness.frames(5, build);               // fonts, page texture and layout settled
    harness.move_pointer(ImVec2(90, 300));  // over the strip
    for (auto _ : state)
        harness.frame(build);
    state.counters["pages"] = double(PAGES);
    state.counters["vertices"] = double(ImGui::GetDrawData()->TotalVtxCount);
}
BENCHMARK(WholeFrame200Pages)->Unit(benchmark::kMillisecond);

// The resident memory of the process, in bytes.
double resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    double total = 0, resident = 0;
    statm >> total >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

// The thumbnails of 200 pages made in a GL context: what the process grows by, per page.
void ThumbnailTextureMemory(benchmark::State& state) {
    auto backend = std::make_shared<GlBackend>();
    if (!backend->ok()) {
        state.SkipWithError("no GL context: run under an X server (xvfb-run)");
        return;
    }
    const UiContext ui(backend);
    const ScannedPage scanned = make_demo_page(1, 150, false);
    double per_page = 0;
    std::uint32_t width = 0, height = 0;
    for (auto _ : state) {
        std::vector<UiTexture> thumbnails;
        glFinish();
        const double before = resident_bytes();
        for (std::int64_t i = 0; i < state.range(0); ++i)
            thumbnails.push_back(make_thumbnail(ui, scanned.image));
        glFinish();
        per_page = (resident_bytes() - before) / double(state.range(0));
        width = thumbnails.front()->width();
        height = thumbnails.front()->height();
    }
    state.counters["bytes_per_page"] = per_page;
    state.counters["rgb_bytes"] = double(width) * height * 3;
    state.counters["width"] = width;
    state.counters["height"] = height;
}
BENCHMARK(ThumbnailTextureMemory)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vyk
