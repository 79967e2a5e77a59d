// The CPU time of one frame of the whole tool bar, with the scan settings and the annotation
// tools shown, in a real frame of the GUI library without a window. Build with -DVYK_BENCH=ON
// and run bench/bench_tool_bar; the frame's own cost is the EmptyFrame of the same run.

#include <benchmark/benchmark.h>

#include "main/app_create.h"
#include "main/page_list.h"
#include "support/headless_ui.h"
#include "ui/panels.h"
#include "ui/tool_bar.h"

using namespace vyk;

namespace {

// A document of three pages with annotations, a scanner listed, nothing running.
App busy_desk(const UiContext& ui) {
    App app;
    for (int i = 0; i < 3; ++i) {
        PageImage image{PixelFormat::Rgb8, 60, 84, std::vector<std::uint8_t>(60 * 84 * 3, 240)};
        append_page(app, ui, {std::move(image), 72});
    }
    app.current_page = 1;
    app.pages[1].annotations.push_back({AnnotationKind::Pen, {{0.1f, 0.1f}}, "", 0.005f, {}});
    app.scanners = {{"demo", "Demo"}};
    app.searching_scanners = false;
    app.details = true;
    app.annotate = true;
    app.tool = AnnotationTool::Pen;
    return app;
}

void tool_bar_frame(benchmark::State& state, bool with_tool_bar) {
    HeadlessUi harness(ImVec2(1120, 740));
    harness.backend().set_styles(light_style(), dark_style());
    harness.backend().install_svg_loader();
    App app = busy_desk(harness.ui());
    auto frame = [&] {
        begin_top_panel("##top_panel", {14, 10}, IM_COL32(246, 246, 247, 255));
        if (with_tool_bar) tool_bar_panel(app, harness.ui());
        end_panel();
    };
    harness.frames(3, frame);  // the icons are rasterised and the panel has its height
    for (auto _ : state)
        harness.frame(frame);
}

void ToolBarFrame(benchmark::State& state) {
    tool_bar_frame(state, true);
}
void EmptyFrame(benchmark::State& state) {
    tool_bar_frame(state, false);
}

BENCHMARK(ToolBarFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
