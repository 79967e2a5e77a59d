#include "window_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace vyk {

namespace fs = std::filesystem;

namespace {

bool strip_fill(Rgb c) {
    return near(c, {238, 239, 241}, 3) || near(c, {35, 37, 41}, 3);
}

// The first and one past the last row in which the strip's fill shows at the left edge.
std::pair<int, int> strip_rows(const PageImage& shot) {
    int first = -1, last = -1;
    for (int y = 0; y < int(shot.height); ++y) {
        if (strip_fill(pixel(shot, 2, y))) {
            if (first < 0) first = y;
            last = y + 1;
        }
    }
    if (first < 0) return {int(shot.height), int(shot.height)};
    return {first, last};
}

}  // namespace

ScreenRect top_panel(const PageImage& shot) {
    return {0, 0, int(shot.width), strip_rows(shot).first};
}

ScreenRect bottom_panel(const PageImage& shot) {
    const int top = strip_rows(shot).second;
    return {0, top, int(shot.width), int(shot.height) - top};
}

ScreenRect page_view(const PageImage& shot) {
    const auto [first, last] = strip_rows(shot);
    return {177, first, int(shot.width) - 177, last - first};
}

std::vector<ScreenRect> colour_boxes(const PageImage& shot, Rgb colour, ScreenRect region,
                                     int min_size) {
    const int w = int(shot.width);
    std::vector<char> seen(shot.width * std::size_t(shot.height), 0);
    std::vector<ScreenRect> boxes;
    std::vector<std::pair<int, int>> stack;
    const auto matches = [&](int x, int y) {
        return region.contains(x, y) && !seen[std::size_t(y) * w + x] &&
               near(pixel(shot, x, y), colour, 4);
    };
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            if (!matches(x, y)) continue;
            int x0 = x, y0 = y, x1 = x, y1 = y;
            stack.push_back({x, y});
            seen[std::size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                x0 = std::min(x0, px), x1 = std::max(x1, px);
                y0 = std::min(y0, py), y1 = std::max(y1, py);
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    if (matches(px + dx, py + dy)) {
                        seen[std::size_t(py + dy) * w + px + dx] = 1;
                        stack.push_back({px + dx, py + dy});
                    }
                }
            }
            if (x1 - x0 + 1 >= min_size && y1 - y0 + 1 >= min_size)
                boxes.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
        }
    }
    std::sort(boxes.begin(), boxes.end(), [](const ScreenRect& a, const ScreenRect& b) {
        return a.y + a.height / 2 < b.y - b.height / 2 ||
               (!(b.y + b.height / 2 < a.y - a.height / 2) && a.x < b.x);
    });
    return boxes;
}

std::vector<ScreenRect> primary_buttons(const PageImage& shot) {
    const ScreenRect top = top_panel(shot);
    std::vector<ScreenRect> buttons;
    for (Rgb accent : {ACCENT_LIGHT, ACCENT_DARK}) {
        for (const ScreenRect& box : colour_boxes(shot, accent, top, 20)) {
            // The first row only: the buttons of one row share their middle.
            if (!buttons.empty() && std::abs(box.centre_y() - buttons[0].centre_y()) > 8) break;
            buttons.push_back(box);
        }
        if (!buttons.empty()) break;
    }
    return buttons;
}

bool click_word(Journey& journey, const std::string& text, const Region& region) {
    auto place = journey.wait_for_word(text, region);
    if (!place) return false;
    journey.click(place->centre_x(), place->centre_y());
    return true;
}

void move_pointer_off_buttons(Journey& journey) {
    const PageImage shot = journey.shot();
    journey.move(int(shot.width) / 2, int(shot.height) - 4);
}

bool choose_in_combo(Journey& journey, const std::string& label, const std::string& entry) {
    // A hover text may name the label too (the details button's names every setting of the row
    // it opens) and stand above the row, first in reading order: the label is looked for once
    // the pointer is off the buttons and the picture still, the hover text gone.
    move_pointer_off_buttons(journey);
    if (!journey.wait_for_still()) return false;
    const auto place = journey.wait_for_word(label, top_panel);
    if (!place) return false;
    // The combo box stands right of its label.
    journey.click(place->x + place->width + 30, place->centre_y());
    // The open list lies below the combo box, over the other panels.
    return click_word(journey, entry, [&](const PageImage& shot) {
        return ScreenRect{place->x, place->y + place->height, int(shot.width) - place->x,
                          int(shot.height) - place->y - place->height};
    });
}

bool wait_for_scanner(Journey& journey, const std::string& name) {
    return journey.wait_for("the scanner " + name, [&](const PageImage& shot) {
        return journey.find_word(shot, name, top_panel(shot)).has_value();
    });
}

std::optional<std::chrono::steady_clock::time_point> click_scan(Journey& journey) {
    const PageImage before = journey.shot();
    const auto buttons = primary_buttons(before);
    if (buttons.empty()) {
        ADD_FAILURE() << "no scan button on the window ("
                      << journey.keep(before, "no-scan-button").string() << ")";
        return std::nullopt;
    }
    return journey.click(buttons.front().centre_x(), buttons.front().centre_y());
}

std::optional<std::chrono::duration<double>> scan_until(Journey& journey, std::size_t pages) {
    const auto clicked = click_scan(journey);
    if (!clicked) return std::nullopt;
    std::chrono::steady_clock::time_point seen;
    if (!journey.wait_for(std::to_string(pages) + " pages in the strip",
                          [&](const PageImage& shot) {
                              seen = std::chrono::steady_clock::now();
                              return strip_cells(shot).size() >= pages;
                          }))
        return std::nullopt;
    return seen - *clicked;
}

std::size_t strip_count(Journey& journey) {
    std::size_t count = strip_cells(journey.shot()).size();
    for (int same = 0; same < 4;) {
        std::this_thread::sleep_for(100ms);
        const std::size_t now = strip_cells(journey.shot()).size();
        same = now == count ? same + 1 : 0;
        count = now;
    }
    return count;
}

std::string path_with_wrapped_program(const fs::path& folder, const std::string& program,
                                      const std::string& first) {
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    const std::string real_path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    std::ofstream(bin / program) << "#!/bin/sh\n"
                                 << first << "PATH='" << real_path << "' exec " << program
                                 << " \"$@\"\n";
    fs::permissions(bin / program, fs::perms::owner_all);
    return "PATH=" + bin.string() + ":" + real_path;
}

bool wait_for_file(const fs::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + STATE_LIMIT;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool save_with_ctrl_s(Journey& journey, const fs::path& typed, const fs::path& written) {
    journey.ctrl("s");
    if (!journey.choose_in_dialog("Als PDF sichern", typed, true)) return false;
    if (!wait_for_file(written)) {
        ADD_FAILURE() << "no file " << written;
        return false;
    }
    // The status line reports the save once the file is complete.
    return journey.wait_for_word("Gesichert", bottom_panel).has_value();
}

bool add_picture(Journey& journey, const fs::path& picture, std::size_t pages) {
    if (!click_word(journey, "Bilder", top_panel)) return false;
    if (!journey.choose_in_dialog("Bilder hinzufügen", picture, false)) return false;
    return journey.wait_for(
        std::to_string(pages) + " pages in the strip",
        [&](const PageImage& shot) { return strip_cells(shot).size() >= pages; });
}

std::vector<std::string> sane_test_backend(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "dll.conf") << "test\n";
    // Without it the extents stop at 200 mm, short of A4. Two bytes a read make a sheet take
    // about as long as on a real feeder (half a second at 150 dpi, two at 300 dpi), long
    // enough to cancel a run in the middle.
    std::ofstream(folder / "test.conf")
        << "geometry_max 400.0\nread-limit true\nread-limit-size 2\n";
    return {"SANE_CONFIG_DIR=" + folder.string()};
}

std::vector<std::string> journey_environment(const fs::path& home, std::vector<std::string> more) {
    // No SANE backend unless the journey configures one: the machine's own configuration would
    // probe for hardware and network scanners.
    const fs::path no_scanners = home / "sane-none";
    fs::create_directories(no_scanners);
    std::ofstream(no_scanners / "dll.conf") << "";
    fs::create_directories(home / "tmp");
    std::vector<std::string> env{"LANGUAGE=de", "LANG=C.UTF-8",
                                 "SANE_CONFIG_DIR=" + no_scanners.string(),
                                 "TMPDIR=" + (home / "tmp").string(), "OMP_THREAD_LIMIT=1"};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

}  // namespace vyk

namespace vyk {

std::optional<ScreenRect> page_on_screen(const PageImage& shot) {
    // The page covers the middle of the view; its paper is one connected area around the ink
    // (a hover text near the tool bar is another, and stays out).
    const ScreenRect view = page_view(shot);
    const auto paper = [&](int x, int y) {
        const Rgb c = pixel(shot, x, y);
        return std::min({c[0], c[1], c[2]}) >= 235;
    };
    int sx = view.centre_x(), sy = view.centre_y();
    for (int step = 0; step < 40 && !paper(sx, sy); ++step)
        sx += 3;
    if (!paper(sx, sy)) return std::nullopt;
    std::vector<char> seen(std::size_t(shot.width) * shot.height, 0);
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    seen[std::size_t(sy) * shot.width + sx] = 1;
    int x0 = sx, y0 = sy, x1 = sx, y1 = sy;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (!view.contains(nx, ny) || seen[std::size_t(ny) * shot.width + nx]) continue;
            seen[std::size_t(ny) * shot.width + nx] = 1;
            if (paper(nx, ny)) stack.push_back({nx, ny});
        }
    }
    if (x1 - x0 < 50 || y1 - y0 < 50) return std::nullopt;
    return ScreenRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::optional<std::size_t> counted_pages(Journey& journey, const PageImage& shot) {
    const auto words = journey.words(shot, bottom_panel(shot));
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i].text == "von" || words[i].text == "of") {
            try {
                return std::stoul(words[i + 1].text);
            } catch (const std::exception&) {
            }
        }
    }
    return std::nullopt;
}

std::vector<ScreenRect> row_buttons(const PageImage& shot, int y, int height) {
    const Rgb fill = pixel(shot, 2, y);
    std::vector<ScreenRect> buttons;
    int start = -1;
    for (int x = 0; x <= int(shot.width); ++x) {
        const bool inside = x < int(shot.width) && !near(pixel(shot, x, y), fill, 2);
        if (inside && start < 0) start = x;
        if (!inside && start >= 0) {
            if (x - start >= 20) buttons.push_back({start, y, x - start, height});
            start = -1;
        }
    }
    return buttons;
}

std::optional<ScreenRect> settings_button(const PageImage& shot) {
    const auto scan = primary_buttons(shot);
    if (scan.empty()) return std::nullopt;
    // The save button stands at the row's right end, the settings button left of it.
    const auto row = row_buttons(shot, scan.front().y + 3, scan.front().height - 6);
    if (row.size() < 2) return std::nullopt;
    return row[row.size() - 2];
}

std::vector<ScreenRect> tool_buttons(const PageImage& shot) {
    const ScreenRect top = top_panel(shot);
    // The current tool and the current thickness are filled with the selection fill; the
    // lowest such small boxes are the annotation row's, and the current tool is its leftmost.
    std::vector<ScreenRect> selected;
    for (Rgb fill : {Rgb{214, 228, 248}, Rgb{38, 62, 100}}) {
        for (const ScreenRect& box : colour_boxes(shot, fill, top, 14)) {
            if (box.width < 2 * box.height) selected.push_back(box);
        }
    }
    if (selected.empty()) return {};
    int row = 0;
    for (const ScreenRect& box : selected)
        row = std::max(row, box.centre_y());
    const ScreenRect current = *std::min_element(
        selected.begin(), selected.end(), [&](const ScreenRect& a, const ScreenRect& b) {
            const bool a_in = std::abs(a.centre_y() - row) < 8,
                       b_in = std::abs(b.centre_y() - row) < 8;
            return a_in != b_in ? a_in : a.x < b.x;
        });
    // Along a line just inside the buttons' top edges, each button is a run of other colours
    // than the panel's fill.
    auto buttons = row_buttons(shot, current.y + 2, current.height);
    if (buttons.size() > 8) buttons.resize(8);
    return buttons;
}

}  // namespace vyk
