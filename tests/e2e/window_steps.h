#pragma once
// The steps a user takes in the main window, written once for every journey: finding the tool
// bar's buttons by their look and their words, choosing in combo boxes, saving through the save
// dialog, adding pictures through the open dialog, and the scanner configurations.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journey.h"

namespace vyk {

// The theme palette's accent, which fills the primary buttons ("Scannen", "Als PDF sichern …").
inline constexpr Rgb ACCENT_LIGHT{10, 100, 220};
inline constexpr Rgb ACCENT_DARK{64, 140, 255};

// The window's parts as its panel fills show them: the top panel ends where the strip's fill
// begins at the left edge; the bottom panel begins where it ends.
ScreenRect top_panel(const PageImage& shot);
ScreenRect bottom_panel(const PageImage& shot);
ScreenRect page_view(const PageImage& shot);

// Boxes of pixels of one colour inside `region`, at least `min_size` points wide and high,
// in reading order (top to bottom, then left to right).
std::vector<ScreenRect> colour_boxes(const PageImage& shot, Rgb colour, ScreenRect region,
                                     int min_size = 12);
// The primary buttons of the tool bar's first row, left to right: the scan button first, the
// save button last.
std::vector<ScreenRect> primary_buttons(const PageImage& shot);

// Clicks the middle of the first word on the window that starts with `text` (inside `region`),
// waiting for it to show. False when it never showed.
bool click_word(Journey& journey, const std::string& text, const Region& region = {});
// Moves the pointer to the status bar, off every button and its hover text.
void move_pointer_off_buttons(Journey& journey);
// Opens the combo box right of the label `label` and picks its entry `entry`.
bool choose_in_combo(Journey& journey, const std::string& label, const std::string& entry);

// Waits until the scanner combo names a scanner (its name starts with `name`).
bool wait_for_scanner(Journey& journey, const std::string& name);
// Clicks the scan button ("Scannen", "Weitere Seite scannen"); the time of the click, none
// when there is no such button.
std::optional<std::chrono::steady_clock::time_point> click_scan(Journey& journey);
// Clicks the scan button and waits until the strip shows `pages` cells. The time from the
// click to the first picture that shows them.
std::optional<std::chrono::duration<double>> scan_until(Journey& journey, std::size_t pages);
// The number of cells the strip shows, when it stops changing.
std::size_t strip_count(Journey& journey);

// The environment entry PATH that puts `folder`/bin first, where a shell script `program` runs
// the lines `first` and then the real `program` with its arguments. A journey's stand-in for a
// program that misbehaves.
std::string path_with_wrapped_program(const std::filesystem::path& folder,
                                      const std::string& program, const std::string& first);
// Waits until the file `path` exists (written by the program or by a program it started);
// false when it did not come.
bool wait_for_file(const std::filesystem::path& path);
// Ctrl+S, the path typed into the save dialog, and the wait for the file `written` (the path
// with the extension the program gives it) and for the status line to report it saved.
bool save_with_ctrl_s(Journey& journey, const std::filesystem::path& typed,
                      const std::filesystem::path& written);
// "Bilder hinzufügen …" and the picture's path typed into the open dialog; waits
// until the strip shows `pages` cells.
bool add_picture(Journey& journey, const std::filesystem::path& picture, std::size_t pages);

// SANE's test backend as the only scanner: the configuration written below `folder`, and the
// environment entries that point the program's scanimage at it.
std::vector<std::string> sane_test_backend(const std::filesystem::path& folder);
// The environment of every journey: German as the system's language, no demo of other
// programs' settings, one thread per Tesseract run.
std::vector<std::string> journey_environment(const std::filesystem::path& home,
                                             std::vector<std::string> more = {});

}  // namespace vyk

namespace vyk {

// The page as the page view shows it: the box of its paper-white pixels.
std::optional<ScreenRect> page_on_screen(const PageImage& shot);
// The page counter of the status bar ("Seite 3 von 7"): the page count, none while it shows no
// counter.
std::optional<std::size_t> counted_pages(Journey& journey, const PageImage& shot);
// The annotation tools' buttons left to right (View, Pen, Highlighter, Arrow, Rectangle,
// Ellipse, Text, Redact), found in the row of the current tool's selected look.
std::vector<ScreenRect> tool_buttons(const PageImage& shot);
// The buttons that a horizontal line at `y` crosses, left to right: the runs of other colours
// than the panel's fill, each taken `height` high.
std::vector<ScreenRect> row_buttons(const PageImage& shot, int y, int height);
// The settings menu's button, left of the save button at the scanner row's right end.
std::optional<ScreenRect> settings_button(const PageImage& shot);

}  // namespace vyk
