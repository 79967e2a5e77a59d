// A real scanner as a user meets it: SANE's test backend in the scanner combo, a feeder scan in
// greyscale at 150 dpi, a cancel during a slow scan that keeps the pages delivered, and the
// window closed while a scan hangs.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "journey_fixture.h"
#include "scan_alone.h"
#include "support/temp_dir.h"
#include "window_steps.h"

using namespace vyk;

class SaneJourney : public JourneyTest {};

TEST_F(SaneJourney, FeederScanAndCancel) {
    const WallClock wall;
    ASSERT_TRUE(start_program({}, sane_test_backend(journey.home() / "sane")));
    ASSERT_TRUE(wait_for_scanner(journey, "Noname"));

    ASSERT_TRUE(click_word(journey, "Details", top_panel));
    ASSERT_TRUE(choose_in_combo(journey, "Quelle", "Einzug"));
    ASSERT_TRUE(choose_in_combo(journey, "Farbe", "Graustufen"));
    ASSERT_TRUE(choose_in_combo(journey, "Auflösung", "150"));
    const auto first = scan_until(journey, 1);
    ASSERT_TRUE(first);
    report_figure("click_to_first_sane_page_s", first->count());
    // The test feeder holds ten sheets; the run ends with its summary in the status line.
    ASSERT_TRUE(journey.wait_for_word("Weitere", bottom_panel));
    EXPECT_EQ(counted_pages(journey, journey.shot()), 10u);
    // scanimage alone with the options the scan script gives it for these settings, once the
    // program's own run has ended.
    if (const auto alone = scanimage_alone_seconds(
            journey.home() / "sane", journey.home() / "alone",
            {"--source=Automatic Document Feeder", "--mode=Gray", "--resolution=150", "-l", "0",
             "-t", "0", "-x", "8.27in", "-y", "11.69in", "--batch-count=1"}))
        report_figure("click_to_first_sane_page_ratio", first->count() / *alone);

    // At 300 dpi a sheet takes long enough to cancel the run after its first one.
    ASSERT_TRUE(choose_in_combo(journey, "Auflösung", "300"));
    ASSERT_TRUE(click_scan(journey));
    const auto cancel = journey.wait_for_word("Abbrechen", page_view);
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(journey.wait_for("the first page of the slow run", [&](const PageImage& shot) {
        return counted_pages(journey, shot) > 10u;
    }));
    journey.click(cancel->centre_x(), cancel->centre_y());
    ASSERT_TRUE(journey.wait_for_word("abgebrochen", bottom_panel));
    const auto kept = counted_pages(journey, journey.shot());
    ASSERT_TRUE(kept);
    EXPECT_GT(*kept, 10u);
    EXPECT_LT(*kept, 20u);
}

namespace {

namespace fs = std::filesystem;

// A scanimage that answers the device list and the options as SANE's own does, but whose scan
// never ends; its process id goes to the file `pid_file` once it scans.
std::string hanging_scanimage_path(const fs::path& folder, const fs::path& pid_file) {
    const std::string pid = pid_file.string();
    return path_with_wrapped_program(folder, "scanimage",
                                     "case \"$*\" in *--batch=*)\n"
                                     "  echo $$ >'" +
                                         pid + ".new' && mv '" + pid + ".new' '" + pid +
                                         "'\n"
                                         "  while :; do sleep 1; done ;;\n"
                                         "esac\n");
}

// A process's state letter and process group, from its status line in /proc (the fields after
// the name in brackets); none when it cannot be read.
struct ProcessState {
    char state = 0;
    pid_t group = 0;
};
std::optional<ProcessState> process_state(const fs::path& proc_entry) {
    std::ifstream stat(proc_entry / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    ProcessState read;
    pid_t parent = 0;
    fields >> read.state >> parent >> read.group;
    return read;
}

// Whether any process of the group still runs (one that has ended and waits to be reaped does
// not count).
bool group_alive(pid_t group) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto read = process_state(entry.path());
        if (read && read->group == group && read->state != 'Z' && read->state != 'X') return true;
    }
    return false;
}

bool scan_folder_left(const fs::path& temp) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(temp / "Vyk Orvel", ignored)) {
        if (entry.path().filename().string().starts_with("ScanResultsTemp_")) return true;
    }
    return false;
}

}  // namespace

// Closing the window while scanimage hangs: the script and scanimage end with the program, and
// the scan's folder goes with them, within a second.
TEST_F(SaneJourney, ClosingDuringAHangingScanEndsItsProgramsAndFolder) {
    const fs::path pid_file = journey.home() / "scanimage.pid";
    auto env = sane_test_backend(journey.home() / "sane");
    env.push_back(hanging_scanimage_path(journey.home() / "fake", pid_file));
    ASSERT_TRUE(start_program({}, env));
    ASSERT_TRUE(wait_for_scanner(journey, "Noname"));
    ASSERT_TRUE(click_scan(journey));
    ASSERT_TRUE(wait_for_file(pid_file));
    pid_t scanner = 0;
    std::ifstream(pid_file) >> scanner;
    ASSERT_GT(scanner, 0);
    const auto scanning = process_state("/proc/" + std::to_string(scanner));
    ASSERT_TRUE(scanning);
    const pid_t group = scanning->group;
    ASSERT_GT(group, 1);
    ASSERT_TRUE(scan_folder_left(journey.home() / "tmp"));

    journey.request_close();
    const auto closed = std::chrono::steady_clock::now();
    EXPECT_EQ(journey.wait_for_exit(), 0);
    report_figure("close_to_exit_s",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count());
    while (group_alive(group) &&
           std::chrono::steady_clock::now() < closed + std::chrono::seconds(1))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(group_alive(group));
    EXPECT_FALSE(scan_folder_left(journey.home() / "tmp"));
    ::kill(-group, SIGKILL);  // what the program left, so that the test leaves nothing running
}
