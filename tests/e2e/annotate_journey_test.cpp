// Annotating as a user meets it: a pen stroke, a rectangle moved afterwards with the View tool,
// a redaction over words, a text with umlauts and the euro sign typed in place, an arrow taken
// back with Ctrl+Z; the saved PDF shows each of them (and the arrow not), with the words under
// the redaction gone from the page's own picture.

#include <gtest/gtest.h>

#include <utility>

#include "journey_fixture.h"
#include "journey_pictures.h"
#include "pdf_checks.h"
#include "support/temp_dir.h"
#include "window_steps.h"

using namespace vyk;

namespace {

enum Tool { View, Pen, Highlighter, Arrow, Rectangle, Ellipse, Text, Redact };

// A place on the page as fractions of its width and height, on the screen.
struct OnPage {
    ScreenRect page;
    int x(double fx) const { return page.x + int(fx * page.width); }
    int y(double fy) const { return page.y + int(fy * page.height); }
};

// The share of the box's pixels (fractions of the rendered page) whose colour passes `is`.
double share(const Rendering& page, double x0, double y0, double x1, double y1,
             const std::function<bool(std::array<int, 3>)>& is) {
    double n = 0, hits = 0;
    for (int y = int(y0 * page.height); y < int(y1 * page.height); ++y) {
        for (int x = int(x0 * page.width); x < int(x1 * page.width); ++x, ++n) {
            if (is(page.at(x, y))) hits += 1;
        }
    }
    return n > 0 ? hits / n : 0;
}

bool red(std::array<int, 3> c) {
    return c[0] > 150 && c[1] < 110 && c[2] < 110;
}
bool black(std::array<int, 3> c) {
    return c[0] < 50 && c[1] < 50 && c[2] < 50;
}

}  // namespace

class AnnotateJourney : public JourneyTest {};

TEST_F(AnnotateJourney, DrawMoveRedactTypeUndoThenSave) {
    const WallClock wall;
    TempDir out;
    // The words to redact in the first line; the page is otherwise empty below its third line.
    write_printed_page(out / "brief.png",
                       {"Kontonummer 4711 0815", "Betreff Vertrag", "Mit freundlichen Grüßen"});
    ASSERT_TRUE(start_program({}));
    ASSERT_TRUE(add_picture(journey, out / "brief.png", 1));

    ASSERT_TRUE(click_word(journey, "Kommentieren", top_panel));
    std::vector<ScreenRect> tools;
    ASSERT_TRUE(journey.wait_for("the annotation tools", [&](const PageImage& now) {
        tools = tool_buttons(now);
        return tools.size() == 8;
    }));
    // The page view fits the page anew in the frame after the tool bar has grown.
    std::optional<ScreenRect> page, last;
    ASSERT_TRUE(journey.wait_for("the page at rest", [&](const PageImage& now) {
        last = std::exchange(page, page_on_screen(now));
        return page && last && page->y == last->y && page->height == last->height;
    }));
    const OnPage at{*page};
    // A tool is chosen once its button shows the selected look.
    const auto pick = [&](Tool tool) {
        const ScreenRect button = tools[tool];
        journey.click(button.centre_x(), button.centre_y());
        ASSERT_TRUE(journey.wait_for("the tool chosen", [&](const PageImage& now) {
            return near(pixel(now, button.x + 4, button.y + 4), {214, 228, 248}, 3);
        }));
    };

    // The text first, so that the undo at the end takes back the arrow.
    pick(Text);
    journey.click(at.x(0.10), at.y(0.60));
    journey.type("Grüße 5 € äöü");
    journey.key("Return");
    // A pen stroke across the lower left.
    pick(Pen);
    journey.drag(at.x(0.10), at.y(0.75), at.x(0.40), at.y(0.80));
    // A rectangle, later moved to the right by a third of the page.
    pick(Rectangle);
    journey.drag(at.x(0.10), at.y(0.85), at.x(0.25), at.y(0.92));
    // A redaction over the account number in the first line.
    pick(Redact);
    const auto number = journey.find_word(journey.shot(), "4711", page);
    ASSERT_TRUE(number) << "the page's words are not on the screen";
    journey.drag(number->x - 4, number->y - 4, number->x + number->width + 60,
                 number->y + number->height + 4);
    // An arrow, taken back at the end.
    pick(Arrow);
    journey.drag(at.x(0.60), at.y(0.40), at.x(0.85), at.y(0.50));

    pick(View);
    journey.drag(at.x(0.10), at.y(0.885), at.x(0.43), at.y(0.885));
    PageImage before = journey.shot();
    journey.ctrl("z");
    ASSERT_TRUE(journey.wait_for_change(before));
    journey.keep(journey.shot(), "annotated");

    ASSERT_TRUE(save_with_ctrl_s(journey, out / "Brief", out / "Brief.pdf"));
    const auto pdf = out / "Brief.pdf";
    EXPECT_TRUE(qpdf_check_clean(pdf));
    const auto text = pdf_text(pdf);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Grüße 5 € äöü"), std::string::npos) << *text;

    const Rendering rendered = render_page(pdf, 1);
    // The pen stroke and the moved rectangle in red; nothing left where the rectangle was drawn
    // and where the arrow was.
    EXPECT_GT(share(rendered, 0.10, 0.74, 0.40, 0.81, red), 0.01);
    EXPECT_GT(share(rendered, 0.43, 0.84, 0.58, 0.93, red), 0.05);
    EXPECT_EQ(share(rendered, 0.09, 0.84, 0.30, 0.93, red), 0.0);
    EXPECT_EQ(share(rendered, 0.60, 0.40, 0.85, 0.50, red), 0.0);

    // The redaction black in the page's own picture, and its words gone for every reader.
    const double nx = double(number->x - page->x) / page->width,
                 ny = double(number->y - page->y) / page->height;
    const double nw = double(number->width) / page->width,
                 nh = double(number->height) / page->height;
    EXPECT_GT(share(rendered, nx, ny, nx + nw, ny + nh, black), 0.95)
        << "at " << nx << ", " << ny << " size " << nw << " × " << nh;
    const CommandResult images = run_command(
        {"pdfimages", "-png", "-f", "1", "-l", "1", pdf.string(), (out / "picture").string()});
    ASSERT_EQ(images.exit_code, 0) << images.output;
    const CommandResult ocr =
        run_command({"tesseract", (out / "picture-000.png").string(), "-", "-l", "deu"});
    EXPECT_EQ(ocr.output.find("4711"), std::string::npos) << ocr.output;
    EXPECT_EQ(ocr.output.find("0815"), std::string::npos) << ocr.output;
    EXPECT_NE(ocr.output.find("Vertrag"), std::string::npos) << ocr.output;
}
