// The end of a Windows session as the real window meets it: the system's question whether the
// session may end, sent to the window of a real application record, answered from the
// document's state; with unsaved pages the unsaved-pages dialog shows, without them the
// window closes when the session ends.

#include <windows.h>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "i18n/translate.h"
#include "i18n/ui_language.h"
#include "main/job_messages.h"
#include "main/settings.h"
#include "support/test_app.h"
#include "toolkit/window.h"
#include "ui/frame.h"

namespace vyk {

namespace {

using namespace std::chrono_literals;

// The window's title names this process: test programs run side by side, each with its window.
std::string title() {
    return "Vyk Orvel session end " + std::to_string(GetCurrentProcessId());
}
// How long the window may take to answer: long, for a loaded machine under Wine.
constexpr auto LIMIT = 60s;

// The real frame of the application record; it tells the test thread what it has shown and,
// once the dialog has shown, discards the pages as the dialog's "Verwerfen und beenden" does.
class Probe final : public AppCallbacks {
  public:
    explicit Probe(App app) : app_(std::move(app)) {}
    void apply_job_messages(const UiContext& ui) override { vyk::apply_job_messages(app_, ui); }
    void build_frame_ui(const UiContext& ui) override {
        vyk::build_frame_ui(app_, ui);
        const ImGuiWindow* dialog =
            ImGui::FindWindowByName(std::string(translate("Nicht gesicherte Seiten")).c_str());
        if (dialog && dialog->Active && !dialog_shown.exchange(true)) {
            app_.close_confirmed = true;
            ui.close_window();
        }
        ++frames;
    }

    static inline std::atomic<int> frames{0};
    static inline std::atomic<bool> dialog_shown{false};

  private:
    App app_;
};

WindowOptions options() {
    WindowOptions window;
    window.app_id = "Vyk Orvel";
    window.title = title();
    window.inner_width_pt = 900;
    window.inner_height_pt = 600;
    return window;
}

// The window, once it has drawn a frame; none when it did not come.
HWND drawn_window() {
    const auto deadline = std::chrono::steady_clock::now() + LIMIT;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string name = title();
        HWND window = FindWindowA(nullptr, name.c_str());
        if (window && Probe::frames > 0) return window;
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

// The window's answer to the system's question; none when it gave none.
std::optional<LRESULT> ask_session_end(HWND window) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                             DWORD(std::chrono::milliseconds(LIMIT).count()), &answer)) {
        return std::nullopt;
    }
    return LRESULT(answer);
}

// Runs the window of `app` while `drive` plays the system on another thread.
void run_window(App app, const std::function<void(HWND)>& drive) {
    Probe::frames = 0;
    Probe::dialog_shown = false;
    app.saved_settings = current_settings(app);  // nothing to write to the user's settings
    std::thread system([&] {
        HWND window = drawn_window();
        ASSERT_TRUE(window) << "the window did not open";
        drive(window);
    });
    auto ran = run_toolkit(
        options(), [&](const UiContext&) { return std::make_unique<Probe>(std::move(app)); });
    system.join();
    EXPECT_TRUE(ran) << (ran ? "" : ran.error());
}

}  // namespace

TEST(SessionEnd, UnsavedPagesHoldItAndTheDialogShows) {
    UI_LANGUAGE = 0;
    App app = app_with_pages(1);
    app.modified = true;
    std::optional<LRESULT> answer;
    run_window(std::move(app), [&](HWND window) {
        answer = ask_session_end(window);
        const auto deadline = std::chrono::steady_clock::now() + LIMIT;
        while (!Probe::dialog_shown && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        if (!Probe::dialog_shown) PostMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(answer, std::optional<LRESULT>(FALSE));
    EXPECT_TRUE(Probe::dialog_shown);
}

TEST(SessionEnd, WithoutUnsavedPagesTheWindowEndsWithIt) {
    App app = app_with_pages(1);
    app.modified = false;
    std::optional<LRESULT> answer;
    std::atomic<bool> closed_by_the_session{false};
    run_window(std::move(app), [&](HWND window) {
        answer = ask_session_end(window);
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL,
                            DWORD(std::chrono::milliseconds(LIMIT).count()), nullptr);
        const auto deadline = std::chrono::steady_clock::now() + LIMIT;
        while (IsWindow(window) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        closed_by_the_session = !IsWindow(window);
        // A window that stays would hold the test: it is closed as its close button would.
        if (!closed_by_the_session) PostMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(answer, std::optional<LRESULT>(TRUE));
    EXPECT_TRUE(closed_by_the_session);
    EXPECT_FALSE(Probe::dialog_shown);
}

}  // namespace vyk
