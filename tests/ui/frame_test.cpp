/*
 * Drives the complete window frame by frame and checks what it leaves behind: the settings file,
 * the active palette, the repaint, capture and close requests at the backend, and the panels'
 * geometry. Most tests start the application from a command line; the tool bar test uses a
 * hand-made document instead. Exact frame counts matter throughout, because settings, screenshots
 * and repaints are all handled inside the frame.
 */
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <fstream>

#include "i18n/ui_language.h"
#include "main/app_create.h"
#include "support/discovery_wait.h"
#include "support/headless_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "support/whole_window.h"
#include "ui/frame.h"
#include "ui/kit/widgets.h"

namespace vyk {

namespace {

class FrameTest : public WholeWindowTest {
  protected:
    // Before the environment is restored, every discovery the test started has ended.
    ~FrameTest() override {
        // This body runs before the base class's members are destroyed, so the applications, the
        // harness and the changed environment all still exist while it waits.
        for (const auto& app : apps)
            wait_for_scanner_discovery(*app, harness.ui());
    }
};

TEST_F(FrameTest, WithoutAChangeNoFrameWritesTheSettings) {
    auto app = start({});
    harness.frames(3, [&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(FrameTest, TheFirstFrameStoresALanguageGivenOnTheCommandLine) {
    auto app = start({"--lang", "fr"});
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    // The line breaks on both sides make this match a whole line, not the end of a longer key or
    // the start of a longer value.
    EXPECT_NE(settings_text().find("\nlang=fr\n"), std::string::npos) << settings_text();

    // Later frames leave the file alone until a value changes again.
    std::filesystem::remove(settings_file());
    // With the file removed, any write would create it again, so its absence proves that this
    // frame stored nothing.
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    app->quality = PdfQuality::High;
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_NE(settings_text().find("\nquality=2\n"), std::string::npos);
}

TEST_F(FrameTest, ThePaletteFollowsTheFramesVisuals) {
    auto app = start({});
    harness.backend().dark_now = true;
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    // Addresses are compared, not colours: the current palette is a reference to one of the two
    // tables.
    EXPECT_EQ(&theme_colors(), &DARK_COLORS);
    harness.backend().dark_now = false;
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_EQ(&theme_colors(), &LIGHT_COLORS);
}

TEST_F(FrameTest, RepaintsEvery100MillisecondsWhileAJobRuns) {
    auto app = start({});
    // The flag is set by hand in both directions, so the request for a delayed repaint can be tied
    // to it alone.
    app->searching_scanners = false;
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_TRUE(harness.backend().delayed_repaints.empty());
    app->searching_scanners = true;
    harness.frame([&] { build_frame_ui(*app, harness.ui()); });
    ASSERT_EQ(harness.backend().delayed_repaints.size(), 1u);
    EXPECT_EQ(harness.backend().delayed_repaints[0], std::chrono::milliseconds(100));
}

TEST_F(FrameTest, ScreenshotModeCapturesOnceAndClosesAfterItsLastFrame) {
    auto app = start({"--screenshot", (dir / "shot.png").string(), "--empty", "--lang", "fr"});
    RecordingBackend& backend = harness.backend();
    // After 119 frames there is no capture and after 121 there is exactly one, so it falls in
    // frame 120 or 121.
    harness.frames(119, [&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_TRUE(backend.captures.empty());
    harness.frames(2, [&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_EQ(backend.captures.size(), 1u);
    // These 1379 frames bring the total to 1500, still without a close command.
    harness.frames(1500 - 121, [&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_EQ(backend.close_commands, 0);
    harness.frames(2, [&] { build_frame_ui(*app, harness.ui()); });
    EXPECT_EQ(backend.captures.size(), 1u);
    // Frames 1501 and 1502 each ask to close, so the command is repeated as long as frames go on,
    // while the capture stays single.
    EXPECT_EQ(backend.close_commands, 2);
    // 119 + 2 + 1379 + 2 = 1502 frames, so at least one repaint request for each on average: this
    // mode must keep itself running without input.
    EXPECT_GE(backend.repaints, 1502);
    // The language given on the command line is not stored here, unlike in a normal start.
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

// The window loop draws one frame for a change that comes without input (a job's message, a
// key that toggles a row) and then only as long as the frames ask for more.
int draw_until_still(HeadlessUi& harness, App& app) {
    // Returns the number of frames drawn, at least one and including the last, which asked for
    // nothing. Only immediate repaint requests count, not delayed ones. The limit of 10 keeps a
    // window that never settles from looping forever.
    int frames = 0;
    int asked = harness.backend().repaints;
    do {
        asked = harness.backend().repaints;
        harness.frame([&] { build_frame_ui(app, harness.ui()); });
        ++frames;
    } while (harness.backend().repaints > asked && frames < 10);
    return frames;
}

TEST_F(FrameTest, AToolBarRowThatComesOrGoesSettlesWithoutInput) {
    struct Case {
        bool details, annotate;
    };
    // This record is not in the fixture's list, so the destructor does not wait for it.
    App app = app_with_pages(3);
    app.searching_scanners = false;
    // The first layout settles here, so that the counts below measure only the change of a row.
    draw_until_still(harness, app);
    // From one case to the next exactly one flag changes, so each later count belongs to a single
    // row coming or going.
    for (Case c : {Case{true, false}, {true, true}, {false, true}, {false, false}}) {
        app.details = c.details;
        app.annotate = c.annotate;
        // The bound lies below the helper's limit of 10, so a run cut off by that limit fails
        // here.
        EXPECT_LE(draw_until_still(harness, app), 4) << c.details << c.annotate;

        const ImGuiWindow* top = ImGui::FindWindowByName("##top_panel");
        const ImGuiWindow* bottom = ImGui::FindWindowByName("##bottom_panel");
        const ImGuiWindow* central = ImGui::FindWindowByName("##central_panel");
        // The lookup gives null for a window that was never built; stopping here protects the
        // accesses below.
        ASSERT_TRUE(top && bottom && central);
        // The whole content is inside the strip, and the page view begins right below it.
        EXPECT_LE(top->DC.CursorMaxPos.y, top->Pos.y + top->Size.y) << c.details << c.annotate;
        // Exact equality is meant: the three panels must meet without a gap or an overlap, even of
        // a fraction of a point.
        EXPECT_EQ(central->Pos.y, top->Pos.y + top->Size.y) << c.details << c.annotate;
        EXPECT_EQ(central->Pos.y + central->Size.y, bottom->Pos.y) << c.details << c.annotate;
    }
    // A window that stands still asks for no frames.
    const int asked = harness.backend().repaints;
    // Three frames in a row must add no request at all, which also catches one that would come a
    // frame late.
    harness.frames(3, [&] { build_frame_ui(app, harness.ui()); });
    EXPECT_EQ(harness.backend().repaints, asked);
}

}  // namespace

}  // namespace vyk
