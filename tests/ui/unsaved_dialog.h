#pragma once
// The window with unsaved pages, closed: whole frames as the toolkit runs them (job messages with
// the close guard, then the frame driver), and the unsaved-pages dialog's buttons found by the
// dialog's own layout.

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "i18n/translate.h"
#include "i18n/ui_language.h"
#include "main/app_create.h"
#include "main/job_messages.h"
#include "support/headless_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "support/whole_window.h"
#include "toolkit/scale.h"
#include "ui/frame.h"

namespace vyk {

class UnsavedDialogTest : public WholeWindowTest {
  protected:
    enum class Button { Cancel, Discard, Save };

    UnsavedDialogTest() {
        app = start({});
        app->pages = std::move(app_with_pages(3).pages);
        app->modified = true;
        frames(2);
    }

    void build() {
        apply_job_messages(*app, harness.ui());
        build_frame_ui(*app, harness.ui());
    }
    void frames(int count) {
        harness.frames(count, [&] { build(); });
    }

    // A close request of the window system, seen by the next frame only.
    void request_close() {
        harness.backend().close_request = true;
        frames(1);
        harness.backend().close_request = false;
        frames(2);  // the dialog sizes itself to its content
    }

    ImGuiWindow* dialog() const {
        return ImGui::FindWindowByName(std::string(translate("Nicht gesicherte Seiten")).c_str());
    }
    bool dialog_shown() const {
        const ImGuiWindow* window = dialog();
        return window && window->Active;
    }

    // The buttons stand in one row at the bottom of the dialog, the two plain ones as wide as
    // their texts and the primary one after them.
    ImVec2 centre_of(Button button) const {
        const ImGuiWindow* window = dialog();
        const ImGuiStyle& style = ImGui::GetStyle();
        const auto width = [&](std::string_view key) {
            return ImGui::CalcTextSize(std::string(translate(key)).c_str()).x +
                   2 * style.FramePadding.x;
        };
        const float y = window->Pos.y + window->Size.y - window->WindowPadding.y - pt(14);
        float x = window->Pos.x + window->WindowPadding.x;
        if (button == Button::Cancel) return ImVec2(x + 10, y);
        x += width("Abbrechen") + style.ItemSpacing.x;
        if (button == Button::Discard) return ImVec2(x + 10, y);
        x += width("Verwerfen und beenden") + style.ItemSpacing.x;
        return ImVec2(x + 20, y);
    }
    void click(Button button) {
        harness.click(centre_of(button), [&] { build(); });
        frames(1);
    }

    App* app = nullptr;
};

}  // namespace vyk
