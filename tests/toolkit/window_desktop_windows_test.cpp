// The window on the Windows desktop: its title bar in the theme shown, and the input method's
// composition and candidate windows at the caret of the text field being typed in.

#include <gtest/gtest.h>
#include <windows.h>
// The input method's interface needs windows.h first.
#include <GLFW/glfw3.h>
#include <imm.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

#include <imgui_internal.h>

#include "support/headless_ui.h"
#include "toolkit/window_desktop.h"

namespace vyk {

namespace {
class DesktopWindow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(glfwInit());
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window = glfwCreateWindow(640, 480, "Vyk Orvel", nullptr, nullptr);
        ASSERT_TRUE(window);
    }
    void TearDown() override {
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }
    GLFWwindow* window = nullptr;
};
}  // namespace

TEST_F(DesktopWindow, TitleBarTakesTheDarkAndTheLightTheme) {
    // Wine's window manager keeps no attributes to read back: the system taking them is what
    // shows here.
    EXPECT_TRUE(set_frame_theme(window, true));
    EXPECT_TRUE(set_frame_theme(window, false));
}

TEST_F(DesktopWindow, InputMethodWindowsOpenAtTheCaretOfTheTextField) {
    HeadlessUi headless;
    install_input_method_placement(window);
    ASSERT_EQ(headless.io().ImeWindowHandle, glfwGetWin32Window(window));

    char text[64] = "Wichtig";
    bool active = false;
    ImRect field;
    const auto build = [&] {
        ImGui::SetNextWindowPos(ImVec2(100, 60));
        ImGui::Begin("entry", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::InputText("##text_entry", text, sizeof text);
        field = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        active = ImGui::IsItemActive();
        ImGui::End();
    };
    headless.frames(3, build);  // the window has found its size
    headless.click(field.GetCenter(), build);
    headless.frames(2, build);

    ASSERT_TRUE(active);
    HWND handle = glfwGetWin32Window(window);
    HIMC context = ImmGetContext(handle);
    ASSERT_TRUE(context);
    COMPOSITIONFORM composition{};
    CANDIDATEFORM candidates{};
    ASSERT_TRUE(ImmGetCompositionWindow(context, &composition));
    ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidates));
    ImmReleaseContext(handle, context);

    // The caret stands inside the field, on its line; the candidates open below that line.
    EXPECT_EQ(composition.dwStyle, DWORD(CFS_FORCE_POSITION));
    const POINT caret = composition.ptCurrentPos;
    EXPECT_TRUE(field.Contains(ImVec2(float(caret.x), float(caret.y))))
        << caret.x << ", " << caret.y << " outside " << field.Min.x << ", " << field.Min.y << " – "
        << field.Max.x << ", " << field.Max.y;
    EXPECT_GT(caret.x, field.Min.x + 20) << "the caret stands after the text";
    EXPECT_EQ(candidates.dwStyle, DWORD(CFS_EXCLUDE));
    EXPECT_EQ(candidates.rcArea.top, caret.y);
    EXPECT_EQ(candidates.rcArea.bottom, caret.y + LONG(ImGui::GetFontSize() + 0.5f));
    EXPECT_GE(candidates.ptCurrentPos.y, candidates.rcArea.bottom);
}

}  // namespace vyk
