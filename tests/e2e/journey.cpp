/*
 * Runs the program under test on a private X server, feeds it pointer and key events, and judges
 * it by captured pictures of its window. Starting it records the window's id and place, which the
 * later captures, clicks and focus changes rely on, so a successful start has to come first. The
 * waits share one polling loop that takes a new picture, asks a predicate about it and gives up at
 * a deadline or when the program ends. Words are found by cutting out a part of a picture,
 * enlarging it, running Tesseract on it and mapping the boxes back to window coordinates. The
 * process id is cleared as soon as the exit status is collected, so that the process is waited for
 * only once.
 */
#include "journey.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "../pdf/pdf_tools.h"
#include "i18n/utf8.h"
#include "raster/codecs.h"
#include "raster/resize.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {

// How long a key or button stays down: the toolkit reads the key and button state once per
// frame, so a press and its release within one frame would go unseen (and a release and the
// next press within one frame would join two clicks into one held button).
constexpr auto HOLD = 150ms;
// Between the steps of a drag and after each click, so that the frames see every step.
constexpr auto DRAG_STEP = 80ms;
// Pause between two looks at the window or at the list of windows.
constexpr auto POLL = 25ms;

// Text recognition reads the window's small type far better at three times its size (at
// content scale 1).
constexpr double OCR_SCALE = 3;

// An image that cannot be encoded leaves no file and raises no error; an existing file of the same
// name is overwritten.
void write_png(const PageImage& image, const fs::path& path) {
    auto encoded = encode_png(image);
    if (const auto& bytes = encoded) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    }
}

// `r` must lie wholly inside the image, since rows are copied without a bounds check; words()
// passes its region through clamp_to first.
PageImage crop(const PageImage& image, const ScreenRect& r) {
    PageImage part;
    part.format = image.format;
    part.width = std::uint32_t(r.width);
    part.height = std::uint32_t(r.height);
    part.samples.resize(part.byte_count());
    const std::size_t px = pixel_size(image.format);
    for (int y = 0; y < r.height; ++y) {
        const auto* from = image.samples.data() + (std::size_t(r.y + y) * image.width + r.x) * px;
        std::copy(from, from + part.row_bytes(), part.samples.data() + y * part.row_bytes());
    }
    return part;
}

// Clamps both edges rather than the size, so a rectangle that sticks out loses just the part
// outside: x = -10 with width 30 becomes x = 0 with width 20. One that lies wholly outside ends up
// with width or height 0, which words() takes as nothing to read.
ScreenRect clamp_to(const PageImage& image, ScreenRect r) {
    const int w = int(image.width), h = int(image.height);
    const int x0 = std::clamp(r.x, 0, w), y0 = std::clamp(r.y, 0, h);
    const int x1 = std::clamp(r.x + r.width, 0, w), y1 = std::clamp(r.y + r.height, 0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Outside a running test GoogleTest has no current test info, hence the fallback name.
std::string test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "journey";
}

// Lines of words top to bottom (a word whose middle lies within a few points of the line's
// belongs to it), each line left to right.
std::vector<ScreenWord> in_reading_order(std::vector<ScreenWord> words) {
    std::sort(words.begin(), words.end(), [](const ScreenWord& a, const ScreenWord& b) {
        return a.box.centre_y() < b.box.centre_y();
    });
    // Each word is paired with the number of its line, so that the second sort can order by line
    // first and by x within it.
    std::vector<std::pair<int, ScreenWord>> lined;
    int line = 0, line_middle = -1000;
    for (ScreenWord& word : words) {
        // The distance is measured from the word that opened the line, not from the previous one,
        // so a line cannot creep downwards: with middles at 100, 105 and 107, the first two share
        // a line and 107 opens the next.
        if (word.box.centre_y() - line_middle > 6) ++line, line_middle = word.box.centre_y();
        lined.push_back({line, std::move(word)});
    }
    std::stable_sort(lined.begin(), lined.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.box.x < b.second.box.x;
    });
    std::vector<ScreenWord> ordered;
    for (auto& [l, word] : lined)
        ordered.push_back(std::move(word));
    return ordered;
}

}  // namespace

// The XML property gets the six decimals of std::to_string, the printed line three.
void report_figure(const std::string& name, double value) {
    ::testing::Test::RecordProperty(name, std::to_string(value));
    std::printf("%s: %.3f\n", name.c_str(), value);
}

// Expects three bytes a pixel and a point inside the picture; nothing is checked here, so callers
// must rule out an empty shot first.
Rgb pixel(const PageImage& shot, int x, int y) {
    const std::uint8_t* p = &shot.samples[(std::size_t(y) * shot.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// The tolerance is inclusive and applies to each channel alone: 43 with tolerance 2 accepts 41 to
// 45.
bool near(Rgb colour, Rgb expected, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(colour[i] - expected[i]) > tolerance) return false;
    return true;
}

// The session comes first because the display connection needs its display name. The members are
// destroyed in reverse order, so the connection goes before the server it talks to.
Journey::Journey(const std::string& screen, int content_scale)
    : session_(std::make_unique<XSession>(screen)), content_scale_(content_scale) {
    x_ = std::make_unique<XDisplay>(session_->display());
}

// running() collects a program that has already ended, so the kill goes only to one not yet waited
// for. The blocking waitpid then leaves no zombie, and the X server is still up at this point
// because the members go later.
Journey::~Journey() {
    if (running()) {
        kill(app_, SIGKILL);
        waitpid(app_, nullptr, 0);
    }
}

fs::path Journey::settings_file() const {
    return home() / ".config" / "Vyk Orvel" / "settings.txt";
}

// May be called again once the previous program has ended, as a journey with a restart does;
// window and place are then read anew. A program that exits early ends the wait at once instead of
// using up the limit.
bool Journey::start(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
    app_ = session_->start_app(arguments, environment);
    if (app_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + STATE_LIMIT;
    while (std::chrono::steady_clock::now() < deadline && running()) {
        if (auto window = x_->window_of_class("Vyk Orvel")) {
            window_ = *window;
            // Read at the start only: move() adds this origin to every point, so the window has to
            // stay where it is on the screen.
            area_ = x_->geometry(window_).value_or(ScreenRect{});
            // Drawn once the top panel shows its fill instead of the window's black.
            PageImage first = shot();
            if (!first.samples.empty() && pixel(first, int(first.width) - 3, 3) != Rgb{0, 0, 0}) {
                focus_main_window();
                return true;
            }
        }
        std::this_thread::sleep_for(POLL);
    }
    return false;
}

// Also collects the exit status: waitpid with WNOHANG hands it out once, so it is stored here and
// app_ is cleared, and later calls return false without waiting again.
bool Journey::running() {
    if (app_ <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(app_, &status, WNOHANG);
    if (done == app_) {
        // Death by a signal is reported as a shell does it: SIGABRT (6) gives 134, SIGKILL (9)
        // gives 137.
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        app_ = 0;
        return false;
    }
    return true;
}

void Journey::request_close() const {
    x_->request_close(window_);
}

// Works as well when an earlier running() has already collected the program, since the status is
// kept. After a timeout the program is left running, and the destructor ends it.
std::optional<int> Journey::wait_for_exit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(20ms);
    }
    return exit_status_;
}

// A failed capture becomes an empty picture, which callers recognise by its empty samples.
PageImage Journey::shot() const {
    return x_->capture(window_).value_or(PageImage{});
}

// The predicate never sees an empty picture, and it is asked before the deadline is looked at, so
// one slow look (text recognition) still counts if it succeeds past the limit. Giving up records a
// test failure here, even if the caller ignores the result.
bool Journey::wait_for(const std::string& what, const std::function<bool(const PageImage&)>& shows,
                       std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    PageImage last;
    for (;;) {
        last = shot();
        if (!last.samples.empty() && shows(last)) return true;
        if (std::chrono::steady_clock::now() > deadline || !running()) break;
        std::this_thread::sleep_for(POLL);
    }
    // The running number keeps the pictures of several failed waits in one test apart: never-1,
    // never-2.
    ADD_FAILURE() << "the window never showed " << what << " (last picture: "
                  << keep(last, "never-" + std::to_string(++failures_)).string() << ")";
    return false;
}

// `before` must be taken ahead of the action; taken afterwards it may already show the answer, and
// the wait would run out.
bool Journey::wait_for_change(const PageImage& before, std::chrono::seconds limit) {
    return wait_for(
        "a change", [&](const PageImage& now) { return now.samples != before.samples; }, limit);
}

bool Journey::wait_for_still(std::chrono::seconds limit) {
    // Replaced after each look, so every picture is compared with the one before it and not with
    // the first.
    PageImage before = shot();
    return wait_for(
        "a still picture",
        [&](const PageImage& now) {
            std::this_thread::sleep_for(300ms);
            const bool same = now.samples == before.samples;
            before = now;
            return same;
        },
        limit);
}

// The path comes back even for an empty picture, for which no file is written. The same name
// within one test overwrites the earlier picture.
fs::path Journey::keep(const PageImage& shot, const std::string& name) const {
    const fs::path folder = fs::path(VYK_BINARY_DIR) / "e2e-pictures";
    fs::create_directories(folder);
    const fs::path path = folder / (test_name() + "-" + name + ".png");
    if (!shot.samples.empty()) write_png(shot, path);
    return path;
}

std::vector<ScreenWord> Journey::words(const PageImage& shot,
                                       std::optional<ScreenRect> region) const {
    const ScreenRect r =
        clamp_to(shot, region.value_or(ScreenRect{0, 0, int(shot.width), int(shot.height)}));
    if (r.width <= 0 || r.height <= 0) return {};
    // A program drawn at content scale 2 already has type twice as large, so it is enlarged only
    // 1.5 times.
    const double scale = OCR_SCALE / content_scale_;
    const PageImage big = resize_triangle(crop(shot, r), std::uint32_t(r.width * scale),
                                          std::uint32_t(r.height * scale));
    // One file in the session's own home, overwritten by each call.
    const fs::path png = home() / "ocr.png";
    write_png(big, png);
    // Sparse text: a window is labels scattered over panels, not a page of paragraphs.
    const auto tsv =
        session_->command_output("OMP_THREAD_LIMIT=1 tesseract " + shell_quote(png.string()) +
                                 " - -l deu+eng --psm 11 tsv 2>/dev/null");
    std::vector<ScreenWord> found;
    std::istringstream lines(tsv.value_or(""));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        // In Tesseract's TSV, level 5 marks a word, columns 6 to 9 hold left, top, width and
        // height, and column 11 the text. The header line drops out because its first field is no
        // "5".
        if (fields.size() < 12 || fields[0] != "5" || fields[11].empty()) continue;
        // Back from the enlarged cut-out to the window: at scale 3, a left edge of 300 in a region
        // starting at x = 176 lies at 176 + 100 = 276.
        const auto at = [&](int field) { return int(std::stoi(fields[field]) / scale); };
        found.push_back({fields[11], {r.x + at(6), r.y + at(7), at(8), at(9)}});
    }
    return in_reading_order(std::move(found));
}

std::vector<ScreenWord> Journey::words_by_line(const PageImage& shot, ScreenRect region) const {
    region = clamp_to(shot, region);
    // The region's top left corner must show the bare panel, because this pixel decides what
    // counts as empty for every row.
    const Rgb fill = pixel(shot, region.x + 2, region.y + 2);
    const auto busy = [&](int y) {
        for (int x = region.x; x < region.x + region.width; ++x)
            if (!near(pixel(shot, x, y), fill, 8)) return true;
        return false;
    };
    std::vector<ScreenWord> found;
    int start = -1;
    // Runs one row past the region, so that a band reaching its bottom edge is closed too; the row
    // test there stops before reading a pixel.
    for (int y = region.y; y <= region.y + region.height; ++y) {
        const bool row = y < region.y + region.height && busy(y);
        if (row && start < 0) start = y;
        if (!row && start >= 0) {
            // Lower bands, such as separator lines, are too flat for text and are not worth a
            // Tesseract run.
            if (y - start >= 6) {
                // The band with a little of the fill around it.
                const ScreenRect band{region.x, start - 3, region.width, y - start + 6};
                // Rows 40 to 51 are read as rows 37 to 54; words() clamps a band that leaves the
                // picture.
                for (ScreenWord& word : words(shot, band))
                    found.push_back(std::move(word));
            }
            start = -1;
        }
    }
    return found;
}

// Matches beginnings, with case: "Demo" also finds "Demo-Scanner". The second reading, of the
// negative, runs only when the first finds nothing, so a miss costs two Tesseract runs.
std::optional<ScreenRect> Journey::find_word(const PageImage& shot, const std::string& text,
                                             std::optional<ScreenRect> region) const {
    for (const ScreenWord& word : words(shot, region)) {
        if (word.text.starts_with(text)) return word.box;
    }
    // Light type on dark buttons (the dark theme) reads better turned into dark on light.
    PageImage negative = shot;
    for (std::uint8_t& sample : negative.samples)
        sample = std::uint8_t(255 - sample);
    for (const ScreenWord& word : words(negative, region)) {
        if (word.text.starts_with(text)) return word.box;
    }
    return std::nullopt;
}

std::optional<ScreenRect> Journey::wait_for_word(const std::string& text, const Region& region,
                                                 std::chrono::seconds limit) {
    std::optional<ScreenRect> place;
    wait_for(
        "the word \"" + text + "\"",
        [&](const PageImage& now) {
            // An empty Region means the whole window.
            const auto part = region ? std::optional(region(now)) : std::nullopt;
            // Every look overwrites `place`, a miss with none, so after a timeout no stale
            // position is returned.
            return (place = find_word(now, text, part)).has_value();
        },
        limit);
    return place;
}

// Window to screen coordinates: with the window at 100, 50 the point 10, 20 becomes 110, 70.
void Journey::move(int x, int y) const {
    x_->move_pointer(area_.x + x, area_.y + y);
}

std::chrono::steady_clock::time_point Journey::click(int x, int y) const {
    // The pointer arrives a step ahead of the press, so that a frame sees it over the target
    // first.
    move(x, y);
    std::this_thread::sleep_for(DRAG_STEP);
    x_->button(1, true);
    std::this_thread::sleep_for(HOLD);
    x_->button(1, false);
    // Taken before the closing pause, so that a response time measured from it does not include
    // that pause.
    const auto released = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(DRAG_STEP);
    return released;
}

void Journey::drag(int from_x, int from_y, int to_x, int to_y) const {
    move(from_x, from_y);
    std::this_thread::sleep_for(DRAG_STEP);
    x_->button(1, true);
    std::this_thread::sleep_for(HOLD);
    constexpr int STEPS = 12;
    for (int i = 1; i <= STEPS; ++i) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0 to
        // 100 the steps are 8, 16, 25 and so on up to 100.
        move(from_x + (to_x - from_x) * i / STEPS, from_y + (to_y - from_y) * i / STEPS);
        std::this_thread::sleep_for(DRAG_STEP);
    }
    // Rests on the target before letting go, so that frames see the final position while the
    // button is still down.
    std::this_thread::sleep_for(HOLD);
    x_->button(1, false);
    std::this_thread::sleep_for(DRAG_STEP);
}

void Journey::key(const std::string& keysym, const std::vector<std::string>& modifiers) const {
    x_->key_down(keysym, modifiers);
    std::this_thread::sleep_for(HOLD);
    x_->key_up(keysym, modifiers);
    std::this_thread::sleep_for(DRAG_STEP);
}

// Goes to whichever window has the focus. Characters beyond ASCII are bound to the keyboard before
// typing: for "grün €" these are "ü" and "€".
void Journey::type(const std::string& text) const {
    std::vector<char32_t> characters;
    for (char32_t c : decode_utf8_lossy(text))
        if (c >= 0x80) characters.push_back(c);
    x_->bind_characters(characters);
    std::this_thread::sleep_for(DRAG_STEP);  // the program's turn to read the new map
    session_->command_output("xdotool type --delay 60 -- " + shell_quote(text));
}

void Journey::focus_main_window() const {
    x_->focus(window_);
}

bool Journey::choose_in_dialog(const std::string& title, const fs::path& path, bool saving) {
    std::optional<XWindowId> dialog;
    // One deadline covers both the dialog's appearance and its closing.
    const auto deadline = std::chrono::steady_clock::now() + STATE_LIMIT;
    while (!(dialog = x_->window_titled(title))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::string titles;
            for (const auto& t : x_->window_titles())
                titles += " \"" + t + "\"";
            ADD_FAILURE() << "no dialog \"" << title << "\"; windows:" << titles;
            return false;
        }
        std::this_thread::sleep_for(POLL);
    }
    // The dialog belongs to the program's window: the window manager keeps it in front of that
    // window and takes the window's input while the dialog is open.
    const std::string transient =
        session_->command_output("xprop -id " + std::to_string(*dialog) + " WM_TRANSIENT_FOR")
            .value_or("");
    const std::size_t id = transient.find("window id # ");
    // The 12 is the length of "window id # "; the hexadecimal number after it, 0x prefix included,
    // must be the main window's id. A mismatch fails the test but the dialog is still operated.
    EXPECT_TRUE(id != std::string::npos &&
                std::stoul(transient.substr(id + 12), nullptr, 16) == window_)
        << "the dialog \"" << title << "\" is no transient of the main window: " << transient;
    // An open dialog takes a typed path in its location field (Ctrl+L); a save dialog's name
    // field has the focus and takes a whole path in place of its suggested name. A dialog that
    // is still building its widgets loses keys, so the whole entry is made again until the
    // dialog accepts it.
    for (;;) {
        x_->focus(*dialog);
        if (!saving) {
            session_->command_output("xdotool key --clearmodifiers ctrl+l");
            std::this_thread::sleep_for(300ms);
        }
        // Selecting everything first makes a repeated attempt replace what an earlier one left in
        // the field instead of adding to it.
        session_->command_output(
            "xdotool key --clearmodifiers ctrl+a && xdotool type --delay 20 -- " +
            shell_quote(path.string()));
        std::this_thread::sleep_for(300ms);
        session_->command_output("xdotool key Return");
        // The dialog gets up to three seconds to close before the entry counts as lost and is made
        // again.
        const auto settle = std::chrono::steady_clock::now() + 3s;
        while (x_->window_titled(title) && std::chrono::steady_clock::now() < settle)
            std::this_thread::sleep_for(POLL);
        if (!x_->window_titled(title)) break;
        // Checked only after an attempt, so a dialog that appears late still gets one full entry.
        if (std::chrono::steady_clock::now() > deadline) {
            const auto picture = x_->capture(*dialog);
            ADD_FAILURE() << "the dialog \"" << title << "\" stayed open (its picture: "
                          << keep(picture.value_or(PageImage{}), "dialog").string() << ")";
            return false;
        }
    }
    // Later keys go to the focused window, so the focus is given back to the main window.
    focus_main_window();
    return true;
}

// Scans one pixel column for runs of rows that are not background and derives each cell from the
// middle of its run. The fixed positions are taken as pixels, so this fits content scale 1.
std::vector<ScreenRect> strip_cells(const PageImage& shot) {
    // The strip's own fill at its left margin tells which rows belong to the left panel.
    const Rgb light_fill{238, 239, 241}, dark_fill{35, 37, 41};
    const Rgb selection_light{214, 228, 248}, selection_dark{38, 62, 100};
    const auto background = [&](Rgb c) {
        return near(c, light_fill, 3) || near(c, dark_fill, 3) || near(c, selection_light, 3) ||
               near(c, selection_dark, 3) || near(c, {224, 225, 227}, 3);  // hover tint
    };
    // A cell's thumbnail lies on the cells' centre line, 10 + 156 / 2 points from the left.
    constexpr int CENTRE_X = 88, MIN_THUMBNAIL = 40;
    std::vector<ScreenRect> cells;
    int run_start = -1;
    // A run still open at the last row is not reported, so a thumbnail cut off by the window's
    // bottom edge yields no cell.
    for (int y = 0; y < int(shot.height); ++y) {
        const Rgb margin = pixel(shot, 4, y);
        const bool in_strip = near(margin, light_fill, 3) || near(margin, dark_fill, 3);
        const bool thumbnail = in_strip && !background(pixel(shot, CENTRE_X, y));
        if (thumbnail && run_start < 0) run_start = y;
        if (!thumbnail && run_start >= 0) {
            // Shorter runs, such as the text of a label, are no thumbnails.
            if (y - run_start >= MIN_THUMBNAIL) {
                // The image box is centred 76 points below the cell's top edge.
                const int centre = (run_start + y) / 2;
                // A thumbnail from row 100 up to 200 has its middle at 150, so its cell starts at
                // row 74, whatever the height of the page's picture.
                cells.push_back({10, centre - 76, 156, 178});
            }
            run_start = -1;
        }
    }
    return cells;
}

}  // namespace vyk
