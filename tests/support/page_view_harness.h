#pragma once
// The page view filling the whole display of a headless harness, as the central panel holds it
// in the window, over a document of one page: for the tests of the page view and of the canvas
// it hosts.

#include <gtest/gtest.h>

#include <initializer_list>

#include "i18n/ui_language.h"
#include "main/app.h"
#include "main/zoom.h"
#include "support/headless_ui.h"
#include "support/test_app.h"
#include "ui/page_view.h"
#include "ui/panels.h"

namespace vyk {

// A document of one page of 512 × 700 points shown at 100 %, with annotate mode on and the
// given tool. In the display of the tests its left edge lies on a whole point, so page points
// of whole screen positions are exact.
inline constexpr float PAGE_W = 512, PAGE_H = 700;
inline App document(AnnotationTool tool) {
    App app = app_with_pages(1);
    app.pages[0] = test_page(gray_pixels(512, 700), 72);
    app.zoom = Zoom::manual(1);
    app.annotate = true;
    app.tool = tool;
    return app;
}

// The page view filling the whole display, as the central panel does in the window.
class PageViewTest : public testing::Test {
  protected:
    PageViewTest() : harness(ImVec2(900, 1000)) {}
    ~PageViewTest() override { UI_LANGUAGE.store(0); }

    void show() { harness.frame(build()); }
    HeadlessUi::Build build() {
        return [this] {
            begin_central_panel("##central_panel", IM_COL32(226, 228, 231, 255));
            page_view_panel(app, harness.ui());
            end_panel();
        };
    }

    // Where a page point is on screen, by the rectangle the canvas published.
    ImVec2 at(Point p) const {
        const auto [x0, y0, x1, y1] = app.page_rect;
        return ImVec2(x0 + p.x * (x1 - x0), y0 + p.y * (y1 - y0));
    }

    // A press at `from`, then the pointer moved by each step in a frame of its own, then the
    // release.
    void drag(ImVec2 from, std::initializer_list<ImVec2> steps) {
        harness.move_pointer(from);
        show();
        harness.press_pointer();
        show();
        ImVec2 pointer = from;
        for (ImVec2 step : steps) {
            pointer = ImVec2(pointer.x + step.x, pointer.y + step.y);
            harness.move_pointer(pointer);
            show();
        }
        harness.release_pointer();
        show();
    }

    App app = document(AnnotationTool::Pen);
    HeadlessUi harness;
};

}  // namespace vyk
