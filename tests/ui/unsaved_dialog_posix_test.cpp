// With no display to show it on, the save dialog answers as a cancelled one; on Windows the
// dialog would open for real.

#include "unsaved_dialog.h"

namespace vyk {

namespace {

TEST_F(UnsavedDialogTest, ACancelledFileDialogWritesNothingAndTheNextCloseAsksAgain) {
    env.unset("DISPLAY").unset("WAYLAND_DISPLAY");
    request_close();
    click(UnsavedDialogTest::Button::Save);
    EXPECT_FALSE(app->confirm_close);
    EXPECT_FALSE(dialog_shown());
    EXPECT_FALSE(app->saving);
    EXPECT_TRUE(app->modified);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();

    request_close();
    EXPECT_TRUE(app->confirm_close);
    EXPECT_TRUE(dialog_shown());
}

}  // namespace

}  // namespace vyk
