// The page view's two costs a user feels: one frame of the view with a busy page (CPU time, the
// GUI library's frame included, no GPU), and a page becoming current until its texture is on the
// GPU, against one plain read of the page's pixels. Build with -DVYK_BENCH=ON and run
// bench/bench_page_view under an X server (xvfb-run for a headless machine); the texture
// benchmarks need a GL context and are skipped without a display.

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "gl_backend.h"
#include "main/app.h"
#include "support/headless_ui.h"
#include "ui/page_view.h"
#include "ui/panels.h"

namespace vyk {

namespace {

// A 300-dpi A4 colour page: paper with lines of dark words and a coloured stamp, a little noise
// so that nothing about it is uniform.
std::shared_ptr<const PageImage> a4_page(std::uint32_t dpi) {
    auto page = std::make_shared<PageImage>();
    page->format = PixelFormat::Rgb8;
    page->width = std::uint32_t(8.27 * dpi);
    page->height = std::uint32_t(11.69 * dpi);
    page->samples.resize(page->byte_count());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (std::uint32_t y = 0; y < page->height; ++y) {
        const bool text_row = (y / 24) % 3 == 1 && y > page->height / 10;
        for (std::uint32_t x = 0; x < page->width; ++x) {
            std::uint8_t* p = &page->samples[(std::size_t(y) * page->width + x) * 3];
            const bool ink = text_row && (x / 60) % 4 != 3 && x > page->width / 10;
            const int value = (ink ? 40 : 244) + noise(random);
            const bool stamp = y < page->height / 12 && x > page->width * 2 / 3;
            p[0] = std::uint8_t(value);
            p[1] = std::uint8_t(stamp ? value / 3 : value);
            p[2] = std::uint8_t(stamp ? value / 2 : value);
        }
    }
    return page;
}

// 50 pen strokes of 500 points each, wandering across the page.
std::vector<Annotation> pen_strokes() {
    std::vector<Annotation> strokes;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> start(0.1f, 0.9f), step(-0.004f, 0.004f);
    for (int s = 0; s < 50; ++s) {
        Annotation stroke{AnnotationKind::Pen, {}, {}, 0.005f, {220, 38, 38}};
        Point p{start(random), start(random)};
        for (int i = 0; i < 500; ++i) {
            p = {std::clamp(p.x + step(random), 0.0f, 1.0f),
                 std::clamp(p.y + step(random), 0.0f, 1.0f)};
            stroke.points.push_back(p);
        }
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

// ---- one frame -----------------------------------------------------------------------------

void PageViewFrame(benchmark::State& state) {
    HeadlessUi harness;
    App app;
    Page page;
    page.image = a4_page(300);
    page.dpi = 300;
    page.annotations = pen_strokes();
    app.pages.push_back(std::move(page));
    app.annotate = true;
    const auto build = [&] {
        begin_central_panel("##central_panel", IM_COL32(226, 228, 231, 255));
        page_view_panel(app, harness.ui());
        end_panel();
    };
    harness.frames(3, build);  // the texture, the fonts and the layout settled
    harness.move_pointer(ImVec2(500, 400));
    for (auto _ : state)
        harness.frame(build);
}
BENCHMARK(PageViewFrame)->Unit(benchmark::kMillisecond);

// ---- the page becoming current -------------------------------------------------------------

// From the page image to its texture ready on the GPU (glFinish waits for the upload).
void PageTexture(benchmark::State& state) {
    auto backend = std::make_shared<GlBackend>();
    if (!backend->ok()) {
        state.SkipWithError("no GL context: run under an X server (xvfb-run)");
        return;
    }
    const UiContext ui(backend);
    const auto image = a4_page(std::uint32_t(state.range(0)));
    for (auto _ : state) {
        UiTexture texture = make_page_texture(ui, *image);
        glFinish();
        benchmark::DoNotOptimize(texture);
        state.PauseTiming();
        texture.reset();
        glFinish();
        state.ResumeTiming();
    }
}
// 300 dpi goes up as it is; 600 dpi is shrunk to 4096 pixels first.
BENCHMARK(PageTexture)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: one read of every byte of the same page.
void PlainRead(benchmark::State& state) {
    const auto image = a4_page(std::uint32_t(state.range(0)));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::uint8_t byte : image->samples)
            sum += byte;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainRead)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vyk
