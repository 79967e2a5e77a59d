#include <gtest/gtest.h>

#include <tuple>

#include "main/dark_mode.h"
#include "main/theme_palette.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "ui/kit/widgets.h"

using namespace vyk;

namespace {

ImVec2 last_item_centre() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
}

// A harness with the program's styles, drawing one window that fills the display.
class WidgetsTest : public testing::Test {
  protected:
    WidgetsTest() {
        ToolkitStyle light, dark;
        harness.backend().set_styles(light, dark);
        harness.backend().install_svg_loader();
    }
    ~WidgetsTest() override { DARK_MODE.store(0); }

    void frame(const std::function<void()>& content) {
        harness.frame([&] { in_window(content); });
    }
    void click(ImVec2 at, const std::function<void()>& content) {
        harness.click(at, [&] { in_window(content); });
    }

    static void in_window(const std::function<void()>& content) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("widgets", nullptr, ImGuiWindowFlags_NoDecoration);
        content();
        ImGui::End();
    }

    HeadlessUi harness;
};

TEST_F(WidgetsTest, PremultipliesEveryChannelAlphaIncluded) {
    EXPECT_EQ(premultiplied(DARK_COLORS.accent, 0.45f), (Rgba8{29, 63, 115, 115}));
    EXPECT_EQ(premultiplied(LIGHT_COLORS.accent, 0.45f), (Rgba8{5, 45, 99, 115}));
    // Handed to the GUI library in straight form, it blends back to the same colour.
    for (Rgba8 color : {Rgba8{29, 63, 115, 115}, Rgba8{5, 45, 99, 115}}) {
        EXPECT_EQ(premultiplied_vertex_color(im_color_from_premultiplied(color)), color);
    }
}

TEST_F(WidgetsTest, ADisabledPrimaryButtonIsFilledWithTheFadedAccent) {
    const std::tuple<bool, Rgba8> cases[] = {{true, Rgba8{29, 63, 115, 115}},
                                             {false, Rgba8{5, 45, 99, 115}}};
    for (const auto& [dark, fill] : cases) {
        DARK_MODE.store(dark ? 1 : 0);
        harness.backend().dark_now = dark;
        ImRect rect;
        frame([&] {
            primary_button(0, "Scannen", false);
            rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        });
        EXPECT_GE(rect.GetWidth(), 96);
        EXPECT_GE(rect.GetHeight(), 30);
        EXPECT_TRUE(contains(colors_inside(rect), fill)) << (dark ? "dark" : "light");
        // Enabled, it is the accent itself.
        frame([&] { primary_button(0, "Scannen", true); });
        EXPECT_TRUE(contains(colors_inside(rect), theme_colors().accent));
    }
}

TEST_F(WidgetsTest, ButtonsActInTheFrameOfTheReleaseAndNotWhileDisabled) {
    for (bool enabled : {true, false}) {
        int clicks = 0;
        ImVec2 centre;
        auto content = [&] {
            if (icon_button({.icon = 7, .label = "Neu suchen", .enabled = enabled})) ++clicks;
            centre = last_item_centre();
        };
        frame(content);
        harness.move_pointer(centre);
        harness.press_pointer();
        frame(content);
        EXPECT_EQ(clicks, 0) << "pressed, not yet released";
        harness.release_pointer();
        frame(content);
        EXPECT_EQ(clicks, enabled ? 1 : 0);
    }
}

TEST_F(WidgetsTest, IconsAreTintedWithTheTextColourOfTheirState) {
    auto tint_of = [&](bool enabled, bool scope_enabled) {
        ImRect rect;
        frame([&] {
            ImGui::BeginDisabled(!scope_enabled);
            icon_button({.icon = 16, .enabled = enabled});
            rect = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::EndDisabled();
        });
        return image_colors_inside(rect);
    };
    frame([] {});  // the program's style is in place from the first frame on
    const ImGuiStyle& style = ImGui::GetStyle();
    const Rgba8 text = rgba8(style.Colors[ImGuiCol_Text]);
    Rgba8 faded = rgba8(style.Colors[ImGuiCol_TextDisabled]);
    faded.a = static_cast<std::uint8_t>(std::lround(faded.a * style.DisabledAlpha));
    EXPECT_EQ(tint_of(true, true), std::vector<Rgba8>{text});
    EXPECT_EQ(tint_of(false, true), std::vector<Rgba8>{faded});
    EXPECT_EQ(tint_of(true, false), std::vector<Rgba8>{faded}) << "disabled by the scope around it";
}

TEST_F(WidgetsTest, AHoverTextAppearsOnlyAfterThePointerHasRested) {
    ImVec2 centre;
    bool tooltip = false;
    auto content = [&] {
        icon_button({.icon = 8});
        centre = last_item_centre();
        hover_text("Einstellungen");
        tooltip = ImGui::FindWindowByName("##Tooltip_00") != nullptr &&
                  ImGui::FindWindowByName("##Tooltip_00")->Active;
    };
    frame(content);
    harness.move_pointer(centre);
    frame(content);
    frame(content);
    EXPECT_FALSE(tooltip);
    // The window sleeps while nothing happens, so the frame that shows it is asked for.
    harness.frame([&] {
        in_window(content);
        request_frame_for_hover_text(harness.ui());
    });
    ASSERT_FALSE(harness.backend().delayed_repaints.empty());
    EXPECT_LE(harness.backend().delayed_repaints.back().count(), 500);
    harness.io().DeltaTime = 0.5f;
    frame(content);
    harness.io().DeltaTime = 1.0f / 60;
    frame(content);
    EXPECT_TRUE(tooltip);
}

}  // namespace
