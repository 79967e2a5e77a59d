// The headless harness itself: clicks, keys and typed text reach real widgets as a window's
// input would.

#include "support/headless_ui.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_stdlib.h>

#include <string>

namespace vyk {

namespace {

// A window with a single button. build() is what the harness runs as a frame; it counts the clicks
// and keeps the button's middle, so a test aims at where the layout really put it.
struct ButtonProbe {
    ImVec2 centre;
    int clicks = 0;
    void build() {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoDecoration);
        if (ImGui::Button("Scannen")) ++clicks;
        // These calls describe the item submitted last, so they have to follow the button
        // directly.
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        centre = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
        ImGui::End();
    }
};

TEST(HeadlessUi, ClickIsPressInOneFrameAndReleaseInTheNext) {
    HeadlessUi harness;
    ButtonProbe probe;
    auto build = [&] { probe.build(); };
    harness.frames(2, build);  // the window finds its size and position

    harness.move_pointer(probe.centre);
    harness.press_pointer();
    harness.frame(build);
    EXPECT_EQ(probe.clicks, 0) << "a press alone is no click";
    harness.release_pointer();
    harness.frame(build);
    EXPECT_EQ(probe.clicks, 1);

    harness.click(ImVec2(probe.centre.x + 500, probe.centre.y), build);
    EXPECT_EQ(probe.clicks, 1) << "a click beside the button";
    harness.click(probe.centre, build);
    EXPECT_EQ(probe.clicks, 2);
}

TEST(HeadlessUi, KeysArriveByGlfwCodeWithTheirModifiers) {
    HeadlessUi harness;
    int ctrl_s = 0, plain_s = 0, deletes = 0;
    auto build = [&] {
        const ImGuiIO& io = ImGui::GetIO();
        // The false turns off key repeat, so a key that stays down counts once. S is looked up by
        // its plain GLFW code, Delete below through the GUI library's own key map.
        if (ImGui::IsKeyPressed(GLFW_KEY_S, false)) ++(io.KeyCtrl ? ctrl_s : plain_s);
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Delete), false)) ++deletes;
    };
    harness.press_key(GLFW_KEY_S, {.ctrl = true}, build);
    harness.press_key(GLFW_KEY_S, {.shift = true}, build);
    harness.press_key(GLFW_KEY_DELETE, {}, build);
    EXPECT_EQ(ctrl_s, 1);
    EXPECT_EQ(plain_s, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(harness.io().KeyCtrl) << "modifiers are released with the key";
}

// A program that types sends a key's press and release together, some with the modifiers let go
// first; the frames still see each press once, with the modifiers it went down with.
TEST(HeadlessUi, KeysTappedBetweenTwoFramesAreSeenOnceWithTheirModifiers) {
    HeadlessUi harness;
    int ctrl_s = 0, plain_s = 0;
    auto build = [&] {
        if (ImGui::IsKeyPressed(GLFW_KEY_S, false)) ++(ImGui::GetIO().KeyCtrl ? ctrl_s : plain_s);
    };
    harness.set_modifiers({.ctrl = true});
    harness.key_down(GLFW_KEY_S);
    harness.set_modifiers({});
    harness.key_up(GLFW_KEY_S);
    harness.key_down(GLFW_KEY_S);
    harness.key_up(GLFW_KEY_S);
    harness.frames(4, build);
    EXPECT_EQ(ctrl_s, 1);
    EXPECT_EQ(plain_s, 1);

    // Ctrl already down in an earlier frame, let go together with the key.
    harness.set_modifiers({.ctrl = true});
    harness.frame(build);
    harness.key_down(GLFW_KEY_S);
    harness.set_modifiers({});
    harness.key_up(GLFW_KEY_S);
    harness.frames(3, build);
    EXPECT_EQ(ctrl_s, 2);
    EXPECT_EQ(plain_s, 1);
    EXPECT_FALSE(harness.input_waiting());
}

TEST(HeadlessUi, TypedTextAndEditingKeysReachAFocusedTextField) {
    HeadlessUi harness;
    std::string text;
    bool focus = true;
    auto build = [&] {
        ImGui::Begin("entry");
        // The focus goes to the next widget, so this stands before the field. It is asked for in
        // the first frame only.
        if (focus) ImGui::SetKeyboardFocusHere();
        focus = false;
        ImGui::InputText("##password", &text);
        ImGui::End();
    };
    harness.frames(3, build);
    EXPECT_TRUE(harness.io().WantTextInput);

    harness.type_text("Grüße „Vyk“ 5 €");
    harness.frame(build);
    EXPECT_EQ(text, "Grüße „Vyk“ 5 €");
    // One backspace removes the whole euro sign, three bytes in UTF-8, and leaves the blank before
    // it.
    harness.press_key(GLFW_KEY_BACKSPACE, {}, build);
    EXPECT_EQ(text, "Grüße „Vyk“ 5 ");
}

}  // namespace

}  // namespace vyk
