// "Bilder hinzufügen …" with the system's real open dialog in an X server of its own, driven by
// keyboard as a user would.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "i18n/ui_language.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "support/image_files.h"
#include "support/scoped_env.h"
#include "support/test_app.h"
#include "ui/frame.h"
#include "x_session.h"

using namespace vyk;

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh app and headless UI but shares the suite's X server. A helper thread
// plays the user with xdotool while the test's own thread clicks the button.
class OpenDialog : public testing::Test {
  protected:
    // GTK stays with the display it first opened, so the whole test program shares one server.
    static void SetUpTestSuite() { x = new XSession; }
    static void TearDownTestSuite() { delete x; }

    // The environment has to stand before started_app runs: it picks the X server, keeps files
    // under the session's home and asks for German, the language of the labels the tests search
    // for.
    OpenDialog() {
        env.set("DISPLAY", x->display())
            .set("HOME", x->home().string())
            .set("XDG_CACHE_HOME", (x->home() / "cache").string())
            .set("GSETTINGS_BACKEND", "memory")
            .set("NO_AT_BRIDGE", "1")
            .set("APPDATA", (x->home() / "appdata").string())
            .set("LANGUAGE", "de_DE")
            .unset("USERPROFILE");
        // An ofstream creates no directories, so the folder for the tests' files must exist first.
        fs::create_directories(x->home() / "Documents");
        app = started_app({}, harness.ui());
        // Gives click_add_pictures a drawn button to find.
        frame();
    }
    ~OpenDialog() override { UI_LANGUAGE.store(0); }

    void frame() {
        harness.frames(2, [&] { build_frame_ui(*app, harness.ui()); });
    }

    // The user at the dialog: the file name typed into its location field, or Escape.
    std::thread user_at_dialog(const std::string& keys) {
        // Start this before the click: the tests build no frame after it, so they count on the
        // dialog being answered while the click runs. The search gives up after 20 seconds, so
        // join() returns even when no dialog shows. The searched title stops before its "ü", which
        // keeps the pattern ASCII.
        return std::thread([this, keys] {
            x->command_output(
                "w=$(timeout 20 xdotool search --sync --onlyvisible --name 'Bilder hinzuf' | head "
                "-1) && xdotool windowfocus --sync \"$w\" && " +
                keys);
        });
    }

    void click_add_pictures() {
        const auto button = text_rect("Bilder hinzufügen …");
        // A failed ASSERT leaves only this helper; the test goes on to join its thread.
        ASSERT_TRUE(button);
        harness.click(button->GetCenter(), [&] { build_frame_ui(*app, harness.ui()); });
    }

    static inline XSession* x = nullptr;
    // Declared before the app and so destroyed after it: the app lives its whole life in this
    // environment.
    ScopedEnv env;
    HeadlessUi harness;
    std::unique_ptr<App> app;
};

TEST_F(OpenDialog, TheChosenPictureBecomesAPage) {
    ASSERT_FALSE(x->display().empty());
    const fs::path picture = x->home() / "Documents" / "seite.png";
    const Bytes png = make_png(test_pattern(PixelFormat::Rgb8, 40, 30));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // dialog can pick it.
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::thread user = user_at_dialog("xdotool key ctrl+l && xdotool type '" + picture.string() +
                                      "' && xdotool key Return");
    click_add_pictures();
    // No ASSERT may stand between the thread's start and this join: returning with a joinable
    // thread would terminate the program.
    user.join();
    ASSERT_EQ(app->pages.size(), 1u);
    EXPECT_EQ(app->pages[0].image->width, 40u);
    EXPECT_EQ(app->status, (StatusLine{StatusKind::Info, "1 Bild(er) hinzugefügt."}));
}

TEST_F(OpenDialog, AFileThatDoesNotDecodeIsCountedAsUnreadable) {
    ASSERT_FALSE(x->display().empty());
    const fs::path fake = x->home() / "Documents" / "kein-bild.png";
    std::ofstream(fake) << "no picture at all";
    std::thread user = user_at_dialog("xdotool key ctrl+l && xdotool type '" + fake.string() +
                                      "' && xdotool key Return");
    click_add_pictures();
    user.join();
    EXPECT_TRUE(app->pages.empty());
    EXPECT_EQ(app->status.kind, StatusKind::Error);
    EXPECT_NE(app->status.text.find("1 Datei(en) konnten nicht gelesen werden"), std::string::npos);
}

TEST_F(OpenDialog, CancellingChangesNothing) {
    ASSERT_FALSE(x->display().empty());
    const StatusLine before = app->status;
    std::thread user = user_at_dialog("xdotool key Escape");
    click_add_pictures();
    user.join();
    EXPECT_TRUE(app->pages.empty());
    EXPECT_EQ(app->status, before);
    EXPECT_FALSE(app->modified);
}

}  // namespace
