#include "ui/unsaved_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "i18n/translate.h"
#include "main/save.h"
#include "toolkit/scale.h"
#include "ui/kit/file_commands.h"
#include "ui/kit/icon_numbers.h"
#include "ui/kit/widgets.h"

namespace vyk {

namespace {

constexpr float SPACE_ABOVE_BUTTONS_PT = 10;

void text(std::string_view value) {
    ImGui::TextUnformatted(value.data(), value.data() + value.size());
}

bool plain_button(std::string_view label) {
    return ImGui::Button(std::string(label).c_str());
}

// Items of one row centred on its height: the tallest item of the last frame, as the GUI
// library keeps it with the window, or a framed widget's height at first.
class CentredRow {
  public:
    CentredRow()
        : top_(ImGui::GetCursorPosY()),
          id_(ImGui::GetID("##row_height")),
          height_(ImGui::GetStateStorage()->GetFloat(id_, ImGui::GetFrameHeight())) {}
    ~CentredRow() { ImGui::GetStateStorage()->SetFloat(id_, tallest_); }

    // Before an item `height` tall; without one, the item is taken to be the tallest.
    void place(std::optional<float> height = std::nullopt) {
        if (!first_) ImGui::SameLine();
        first_ = false;
        ImGui::SetCursorPosY(top_ + std::max(height_ - height.value_or(height_), 0.0f) / 2);
    }
    // After each item.
    void measure() { tallest_ = std::max(tallest_, ImGui::GetItemRectSize().y); }

  private:
    float top_;
    ImGuiID id_;
    float height_;
    float tallest_ = 0;
    bool first_ = true;
};

}  // namespace

void unsaved_dialog(App& app, const UiContext& ui) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The title is the window's id, so each language has a window of its own.
    const std::string title(translate("Nicht gesicherte Seiten"));
    if (ImGui::Begin(title.c_str(), nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoSavedSettings)) {
        // Above the busy overlay, which also stands over the middle of the window.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        unsaved_dialog_content(app, ui);
    }
    ImGui::End();
}

void unsaved_dialog_content(App& app, const UiContext& ui) {
    text(translate("Die gescannten Seiten wurden noch nicht als PDF gesichert."));
    ImGui::Dummy(ImVec2(0, pt(SPACE_ABOVE_BUTTONS_PT)));
    unsaved_dialog_buttons(app, ui);
}

void unsaved_dialog_buttons(App& app, const UiContext& ui) {
    CentredRow row;
    row.place(ImGui::GetFrameHeight());
    if (plain_button(translate("Abbrechen"))) app.confirm_close = false;
    row.measure();

    row.place(ImGui::GetFrameHeight());
    if (plain_button(translate("Verwerfen und beenden"))) {
        // The dialog stays up until the window is gone.
        app.close_confirmed = true;
        ui.close_window();
    }
    row.measure();

    row.place();
    const bool save = primary_button(icons::SAVE_PDF, translate("Als PDF sichern …"), true);
    row.measure();
    if (save) {
        app.confirm_close = false;
        start_pdf_save(app);
    }
}

}  // namespace vyk
