// Editing as a user meets it: pages turned with the button and with Ctrl+R, the last page
// dragged to the top of the strip, one deleted with Delete, a crooked picture added through the
// open dialog and straightened; the saved PDF in the new order.

#include <gtest/gtest.h>

#include "journey_fixture.h"
#include "journey_pictures.h"
#include "pdf_checks.h"
#include "support/temp_dir.h"
#include "window_steps.h"

using namespace vyk;

namespace {

using Colour = std::array<int, 3>;
bool title_blue(Colour c) {
    return c[2] > 150 && c[0] < 90 && c[1] < 140;
}
bool words_red(Colour c) {
    return c[0] > 140 && c[1] < 90 && c[2] < 90;
}

// Where the pixels of a colour lie on a rendered page, as fractions of its width and height:
// the demo page's blue title block at its top left goes wherever a turn takes it, and only the
// crooked picture has red words.
std::optional<std::pair<double, double>> centre_of(const Rendering& page, bool (*is)(Colour)) {
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (is(page.at(x, y))) sx += x, sy += y, n += 1;
        }
    }
    if (n < 20) return std::nullopt;
    return std::pair{sx / n / page.width, sy / n / page.height};
}

void select_cell(Journey& journey, std::size_t index) {
    const auto cells = strip_cells(journey.shot());
    ASSERT_LT(index, cells.size());
    journey.click(cells[index].centre_x(), cells[index].centre_y());
}

}  // namespace

class EditJourney : public JourneyTest {};

TEST_F(EditJourney, TurnReorderDeleteStraightenThenSave) {
    const WallClock wall;
    TempDir out;
    write_crooked_page(out / "schief.png");
    ASSERT_TRUE(start_program({"--demo"}));
    journey.x().resize(journey.window(), 1120, 1150);
    ASSERT_TRUE(wait_for_scanner(journey, "Demo-Scanner"));

    // Three demo pages from the feeder at 100 dpi, then the crooked picture after them:
    // demo 1, demo 2, demo 3, picture.
    ASSERT_TRUE(click_word(journey, "Details", top_panel));
    ASSERT_TRUE(choose_in_combo(journey, "Auflösung", "100"));
    ASSERT_TRUE(choose_in_combo(journey, "Quelle", "Einzug"));
    ASSERT_TRUE(scan_until(journey, 3));
    ASSERT_TRUE(add_picture(journey, out / "schief.png", 4));

    // Demo 1 turned left with the button, demo 3 turned right with Ctrl+R.
    select_cell(journey, 0);
    ASSERT_TRUE(click_word(journey, "Links", top_panel));
    select_cell(journey, 2);
    PageImage before = journey.shot();
    journey.ctrl("r");
    ASSERT_TRUE(journey.wait_for_change(before));

    // The picture dragged from the bottom of the strip to its top: picture, demo 1, 2, 3.
    auto cells = strip_cells(journey.shot());
    ASSERT_EQ(cells.size(), 4u);
    journey.drag(cells[3].centre_x(), cells[3].centre_y(), cells[0].centre_x(), cells[0].y + 10);
    // Demo 2 deleted with the Delete key: picture, demo 1, demo 3.
    select_cell(journey, 2);
    journey.key("Delete");
    ASSERT_TRUE(journey.wait_for(
        "three pages", [](const PageImage& shot) { return strip_cells(shot).size() == 3; }));

    // The picture straightened.
    select_cell(journey, 0);
    ASSERT_TRUE(click_word(journey, "Begradigen", top_panel));
    ASSERT_TRUE(journey.wait_for_word("begradigt", bottom_panel));

    ASSERT_TRUE(save_with_ctrl_s(journey, out / "Bearbeitet", out / "Bearbeitet.pdf"));
    const auto pdf = out / "Bearbeitet.pdf";
    EXPECT_TRUE(qpdf_check_clean(pdf));
    const auto pages = pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 3u);

    // The picture first, upright: its text lines run straight across the page.
    EXPECT_FALSE(pages[0].landscape());
    EXPECT_TRUE(centre_of(render_page(pdf, 1), words_red));
    EXPECT_NEAR(text_line_angle(render_grey(pdf, 1, 50)), 0.0, 0.75);
    // Demo 1 turned left: the title block from the top left to the bottom left.
    EXPECT_TRUE(pages[1].landscape());
    const auto second = render_page(pdf, 2);
    EXPECT_FALSE(centre_of(second, words_red));
    const auto left = centre_of(second, title_blue);
    ASSERT_TRUE(left);
    EXPECT_LT(left->first, 0.5);
    EXPECT_GT(left->second, 0.5);
    // Demo 3 turned right: the title block to the top right.
    EXPECT_TRUE(pages[2].landscape());
    const auto third = render_page(pdf, 3);
    EXPECT_FALSE(centre_of(third, words_red));
    const auto right = centre_of(third, title_blue);
    ASSERT_TRUE(right);
    EXPECT_GT(right->first, 0.5);
    EXPECT_LT(right->second, 0.5);
}
