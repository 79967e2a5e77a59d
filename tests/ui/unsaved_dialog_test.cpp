/*
 * Drives the unsaved-pages dialog through whole frames, from a close request to what its buttons
 * lead to. A request sets confirm_close and brings the dialog up; a click on Cancel, Save or
 * Discard is then judged by the app's flags and the backend's command counters. The counters add
 * up within a test, so later checks expect running totals.
 */
#include "unsaved_dialog.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "support/draw_lists.h"

namespace vyk {

namespace {

bool drawn(std::string_view key) {
    // Glyph runs hold no spaces.
    std::string text(translate(key));
    // "Verwerfen und beenden" becomes "Verwerfenundbeenden", which may stand anywhere inside a
    // run; a text split over two runs is not found.
    std::erase(text, ' ');
    const std::vector<std::string> texts = drawn_texts();
    return std::ranges::any_of(
        texts, [&](const std::string& run) { return run.find(text) != std::string::npos; });
}

TEST_F(UnsavedDialogTest, AppearsOnACloseWithUnsavedPagesAndComesBackAfterCancel) {
    EXPECT_FALSE(dialog_shown());
    request_close();
    EXPECT_TRUE(app->confirm_close);
    // request_close runs three frames with the request present in the first only, so the guard has
    // to answer it once and stay quiet while the dialog is up.
    EXPECT_EQ(harness.backend().cancel_close_commands, 1);
    ASSERT_TRUE(dialog_shown());
    // Anchored at the middle of the window.
    const ImVec2 middle(dialog()->Pos.x + dialog()->Size.x / 2,
                        dialog()->Pos.y + dialog()->Size.y / 2);
    EXPECT_NEAR(middle.x, 1120 / 2, 1);
    EXPECT_NEAR(middle.y, 740 / 2, 1);
    for (std::string_view key :
         {"Nicht gesicherte Seiten", "Die gescannten Seiten wurden noch nicht als PDF gesichert.",
          "Abbrechen", "Verwerfen und beenden", "Als PDF sichern …"})
        EXPECT_TRUE(drawn(key)) << key;

    click(Button::Cancel);
    EXPECT_FALSE(app->confirm_close);
    EXPECT_FALSE(dialog_shown());
    EXPECT_TRUE(app->modified);
    EXPECT_EQ(harness.backend().close_commands, 0);

    request_close();
    EXPECT_TRUE(app->confirm_close);
    EXPECT_EQ(harness.backend().cancel_close_commands, 2);
}

TEST_F(UnsavedDialogTest, TheRestOfTheWindowStaysUsable) {
    request_close();
    ASSERT_TRUE(dialog_shown());
    // The third thumbnail, below the top panel.
    const float panel_top = ImGui::FindWindowByName("##left_panel")->Pos.y;
    // Two rows of 178 and their gaps lie above the third thumbnail, and 89 is half a row, so the
    // click lands in its middle.
    const ImVec2 third(
        pt(88), panel_top + pt(10) + 2 * (pt(178) + ImGui::GetStyle().ItemSpacing.y) + pt(89));
    harness.click(third, [&] { build(); });
    EXPECT_EQ(app->current_page, 2u);
    harness.press_key(GLFW_KEY_UP, {}, [&] { build(); });
    EXPECT_EQ(app->current_page, 1u);
    EXPECT_TRUE(dialog_shown());
}

TEST_F(UnsavedDialogTest, SavingWhileAScanRunsIsRefusedAndTheDialogGoes) {
    app->scanning = true;
    request_close();
    const StatusLine status = app->status;
    click(Button::Save);
    EXPECT_FALSE(app->confirm_close);
    EXPECT_FALSE(dialog_shown());
    EXPECT_FALSE(app->saving);
    EXPECT_TRUE(app->modified);
    EXPECT_EQ(app->status.text, status.text);
    EXPECT_EQ(harness.backend().close_commands, 0);
}

TEST_F(UnsavedDialogTest, DiscardClosesWithoutAnotherQuestionAndWritesNoSettings) {
    request_close();
    click(Button::Discard);
    EXPECT_TRUE(app->close_confirmed);
    EXPECT_EQ(harness.backend().close_commands, 1);
    EXPECT_TRUE(dialog_shown()) << "it stays until the window is gone";
    // The close the command brings passes the guard.
    request_close();
    // Still the 1 from the first request; a second refusal would make it 2.
    EXPECT_EQ(harness.backend().cancel_close_commands, 1);
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(UnsavedDialogTest, SpeaksTheLanguageOfTheInterface) {
    for (std::uint8_t language : {1, 2}) {
        UI_LANGUAGE.store(language);
        // The first round leaves its dialog open, so the flag is cleared to let the next request
        // raise it anew.
        app->confirm_close = false;
        request_close();
        ASSERT_TRUE(dialog_shown()) << int(language);
        for (std::string_view key : {"Nicht gesicherte Seiten",
                                     "Die gescannten Seiten wurden noch nicht als PDF gesichert.",
                                     "Abbrechen", "Verwerfen und beenden", "Als PDF sichern …"}) {
            // The keys are the German texts themselves, so getting the key back would mean German
            // wording.
            EXPECT_NE(translate(key), key);
            EXPECT_TRUE(drawn(key)) << int(language) << " " << key;
        }
    }
}

}  // namespace

}  // namespace vyk
