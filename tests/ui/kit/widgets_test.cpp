/*
 * Draws single widgets in a window that fills a headless display and checks them from outside, by
 * their item rectangles, the colours and texts in the draw lists, and the repaints they ask for. A
 * test's content function runs anew in every frame and can write its findings into captured
 * variables, so a position measured in one frame aims the pointer in the next. The hover tests set
 * DeltaTime to let a delay pass without waiting for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "main/theme_palette.h"
#include "support/draw_lists.h"
#include "support/headless_ui.h"
#include "ui/kit/widgets.h"

using namespace vyk;

namespace {

// To be called inside a frame, directly after the widget, since ImGui keeps the rectangle of the
// last item only.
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
    // Alpha is scaled along with the colour: 255 × 0.45 = 114.75, rounded to 115.
    EXPECT_EQ(premultiplied(DARK_COLORS.accent, 0.45f), (Rgba8{29, 63, 115, 115}));
    EXPECT_EQ(premultiplied(LIGHT_COLORS.accent, 0.45f), (Rgba8{5, 45, 99, 115}));
    // Handed to the GUI library in straight form, it blends back to the same colour.
    for (Rgba8 color : {Rgba8{29, 63, 115, 115}, Rgba8{5, 45, 99, 115}}) {
        // Rounding must cancel out on the way: 29 × 255 / 115 is 64.3, and 64 × 115 / 255 = 28.9
        // comes back as 29.
        EXPECT_EQ(premultiplied_vertex_color(im_color_from_premultiplied(color)), color);
    }
}

TEST_F(WidgetsTest, ADisabledPrimaryButtonIsFilledWithTheFadedAccent) {
    const std::tuple<bool, Rgba8> cases[] = {{true, Rgba8{29, 63, 115, 115}},
                                             {false, Rgba8{5, 45, 99, 115}}};
    for (const auto& [dark, fill] : cases) {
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
        // The rectangle still comes from the disabled button, so the enabled one has to stand in
        // the same place.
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
        // The pointer can be aimed only now, after a first frame has measured the button. Press
        // and release go into separate frames, so the count shows which of them acts.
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
            // BeginDisabled(false) disables nothing but still opens a scope, so the EndDisabled
            // below is right in both cases.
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
    // Disabling lowers the alpha of the disabled text colour once more; its colour channels stay
    // as they are.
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
        // ImGui keeps a window it has once created, so finding it is not enough; Active tells
        // whether it is in use in this frame.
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
    // Half a second passes in one frame, no less than the delay just checked. The short step is
    // then set back for the frame that must show the text.
    harness.io().DeltaTime = 0.5f;
    frame(content);
    harness.io().DeltaTime = 1.0f / 60;
    frame(content);
    EXPECT_TRUE(tooltip);
}

// The window draws a frame only when input comes or a frame is asked for, each after the time
// it was asked for; with the pointer still, the frames asked for alone bring the hover text.
TEST_F(WidgetsTest, WithThePointerStillTheFramesAskedForShowTheHoverText) {
    ImVec2 centre;
    auto content = [&] {
        icon_button({.icon = 8});
        centre = last_item_centre();
        hover_text("Einstellungen");
        request_frame_for_hover_text(harness.ui());
    };
    frame(content);
    harness.move_pointer(centre);
    frame(content);  // the move, and the frames owed to it
    frame(content);
    frame(content);
    auto shown = [] {
        return std::ranges::any_of(drawn_texts(), [](const std::string& run) {
            return run.find("Einstellungen") != std::string::npos;
        });
    };
    RecordingBackend& asked = harness.backend();
    for (int asked_for = 0; asked_for < 5 && !shown(); ++asked_for) {
        std::vector<std::chrono::milliseconds> delays;
        {
            // Taking the list and leaving an empty one lets each round see just what was asked for
            // since the last. The lock is held for the swap alone, not while a frame is drawn.
            std::lock_guard lock(asked.mutex);
            delays = std::exchange(asked.delayed_repaints, {});
        }
        const int repaints = asked.repaints.exchange(0);
        ASSERT_TRUE(repaints > 0 || !delays.empty()) << "no frame asked for after " << asked_for;
        // A repaint wanted at once goes before any delay. Otherwise the shortest delay counts, and
        // the check above makes sure that the list is not empty then.
        const auto wait = repaints > 0 ? std::chrono::milliseconds(0)
                                       : *std::min_element(delays.begin(), delays.end());
        // The wait becomes frame time, 250 ms giving 0.25 s. It is at least 1 ms, because ImGui
        // expects a positive DeltaTime.
        harness.io().DeltaTime = std::max(float(wait.count()) / 1000.0f, 1.0f / 1000);
        frame(content);
    }
    harness.io().DeltaTime = 1.0f / 60;
    EXPECT_TRUE(shown());
}

}  // namespace
