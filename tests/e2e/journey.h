#pragma once
// One user's journey through the real program: the binary started on a private X server with a
// home of its own, driven by real pointer and key events, its GTK file dialogs by keyboard, and
// watched only through what it shows (its windows, their pixels, the words on them) and the
// files it writes.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "raster/page_image.h"
#include "x_display.h"
#include "x_session.h"

namespace vyk {

using namespace std::chrono_literals;

// How long a state the program shows may take to appear: long, for a loaded machine and the
// sanitizer build; a journey that works waits only as long as the program needs.
inline constexpr std::chrono::seconds STATE_LIMIT{90};

using Rgb = std::array<int, 3>;
Rgb pixel(const PageImage& shot, int x, int y);
// Whether every channel lies within `tolerance` of `expected`.
bool near(Rgb colour, Rgb expected, int tolerance = 6);

// A part of the window, found anew in every picture (the panels move as the tool bar grows).
using Region = std::function<ScreenRect(const PageImage&)>;

// A word that text recognition read on the screen, with its place in window coordinates.
struct ScreenWord {
    std::string text;
    ScreenRect box;
};

class Journey {
  public:
    // A fresh X server with a screen of `screen` pixels, for a program that draws at
    // `content_scale` pixels a point; ok() tells whether it runs.
    explicit Journey(const std::string& screen = "1600x1200x24", int content_scale = 1);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    bool ok() const { return !session_->display().empty() && x_->ok(); }
    const XSession& session() const { return *session_; }
    const XDisplay& x() const { return *x_; }
    const std::filesystem::path& home() const { return session_->home(); }
    std::filesystem::path settings_file() const;

    // Starts the program with `arguments` (and `environment` entries "NAME=value" on top of the
    // session's) and waits until its main window is shown and drawn. False when it is not.
    bool start(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {});
    bool running();
    // Asks the window to close, as a window manager's close button does.
    void request_close() const;
    // The program's exit status, none when it did not end within `limit`.
    std::optional<int> wait_for_exit(std::chrono::seconds limit = STATE_LIMIT);
    XWindowId window() const { return window_; }

    // The main window's pixels now (RGB, window coordinates); empty when it cannot be read.
    PageImage shot() const;
    // Polls what the window shows until `shows` holds for it; false after `limit`, with the last
    // picture kept next to the build for a look (its path goes to the test's output).
    bool wait_for(const std::string& what, const std::function<bool(const PageImage&)>& shows,
                  std::chrono::seconds limit = STATE_LIMIT);
    // Waits until the window shows anything other than `before` (a click's answer).
    bool wait_for_change(const PageImage& before, std::chrono::seconds limit = STATE_LIMIT);
    // Waits until the window shows the same picture twice, a moment apart: the layout has
    // settled after a change (a grown tool bar moves everything below it a frame later) and a
    // hover text has come up.
    bool wait_for_still(std::chrono::seconds limit = STATE_LIMIT);
    // Keeps a picture for a look at it; its path.
    std::filesystem::path keep(const PageImage& shot, const std::string& name) const;

    // The words on the window inside `region` (all of it when none), as Tesseract reads them.
    std::vector<ScreenWord> words(const PageImage& shot,
                                  std::optional<ScreenRect> region = std::nullopt) const;
    // The same, read line by line: each band of rows with anything on the panel's fill on its own,
    // which reads a crowded tool bar better than the whole at once.
    std::vector<ScreenWord> words_by_line(const PageImage& shot, ScreenRect region) const;
    // The first word that starts with `text`, searched from the top left.
    std::optional<ScreenRect> find_word(const PageImage& shot, const std::string& text,
                                        std::optional<ScreenRect> region = std::nullopt) const;
    // Waits until the word shows inside the part of the window that `region` picks out of each
    // new picture (all of it when none); its place.
    std::optional<ScreenRect> wait_for_word(const std::string& text, const Region& region = {},
                                            std::chrono::seconds limit = STATE_LIMIT);

    // Pointer and keys, in window coordinates; each event is held long enough for a frame to see
    // it, since the toolkit reads the key state once per frame.
    void move(int x, int y) const;
    // A click: its time is that of the release, when the toolkit counts it.
    std::chrono::steady_clock::time_point click(int x, int y) const;
    void drag(int from_x, int from_y, int to_x, int to_y) const;
    void key(const std::string& keysym, const std::vector<std::string>& modifiers = {}) const;
    void ctrl(const std::string& keysym) const { key(keysym, {"Control_L"}); }
    // Types text of any characters (umlauts, the euro sign) as key presses.
    void type(const std::string& text) const;
    void focus_main_window() const;

    // A file dialog of the program, found by its title: the path typed in and accepted. False
    // when the dialog did not appear or did not close.
    bool choose_in_dialog(const std::string& title, const std::filesystem::path& path, bool saving);

  private:
    std::unique_ptr<XSession> session_;
    std::unique_ptr<XDisplay> x_;
    pid_t app_ = 0;
    std::optional<int> exit_status_;
    int failures_ = 0;
    int content_scale_ = 1;
    XWindowId window_ = 0;
    ScreenRect area_;
};

// A figure of a journey for the closing report: in the test's XML output and on its standard
// output.
void report_figure(const std::string& name, double value);

// Reports the journey's wall time ("wall_s") when it ends.
class WallClock {
  public:
    ~WallClock() {
        report_figure(
            "wall_s",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The thumbnail strip's cells that the window shows (176-point panel at the left, cells of
// 156 × 178 points), found by their page-number labels' places: their rectangles top to bottom.
std::vector<ScreenRect> strip_cells(const PageImage& shot);

}  // namespace vyk
