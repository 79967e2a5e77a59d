// The system's file dialogs in a real X server, driven by keyboard as a user would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "dialogs/dialogs.h"
#include "main/save.h"
#include "pdf/pdf_tools.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "ui/kit/file_commands.h"

namespace vyk {

namespace {
namespace fs = std::filesystem;

// An Xvfb of our own with GTK's files kept out of the real home. GTK stays connected to its
// first display for the life of the process, so the server lives until the process ends.
class XServer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (pid_ > 0) return;
        home_ = new TempDir;
        std::atexit(stop_server);
        // Servers started at the same moment may race for a display number; the loser ends.
        std::optional<std::string> display;
        for (int attempt = 0; attempt < 10 && !display; ++attempt)
            display = start_server();
        if (!display) return;  // the tests then fail on their dialogs
        setenv("DISPLAY", display->c_str(), 1);
        setenv("HOME", home_->path().c_str(), 1);
        setenv("XDG_CACHE_HOME", (*home_ / "cache").c_str(), 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
    }

    // The display name of a new server, none when it did not come up.
    static std::optional<std::string> start_server() {
        int fds[2];
        if (pipe(fds) != 0) return std::nullopt;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the tests
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its number and a line feed; it ends when it cannot write both.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            usleep(useconds_t(20000 + std::rand() % 100000));
            return std::nullopt;
        }
        return ":" + number;
    }

    static void stop_server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        delete home_;
    }

    const TempDir& home() const { return *home_; }

    // Types into the dialog titled `title` once it is shown.
    static std::thread type_into(const std::string& title, std::vector<std::string> steps) {
        return std::thread([title, steps] {
            CommandResult found = run_command(
                {"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", title});
            std::string window = found.output.substr(0, found.output.find('\n'));
            run_command({"xdotool", "windowfocus", "--sync", window});
            for (const std::string& step : steps) {
                if (step.starts_with("key:")) {
                    run_command({"xdotool", "key", step.substr(4)});
                } else {
                    run_command({"xdotool", "type", step});
                }
            }
        });
    }

    static inline TempDir* home_ = nullptr;
    static inline pid_t pid_ = -1;
};

TEST_F(XServer, SaveDialogReturnsTheTypedName) {
    std::thread user = type_into("Als PDF sichern",
                                 {"key:ctrl+a", (home() / "Bericht 10.30").string(), "key:Return"});
    auto chosen = platform::show_save_dialog("Als PDF sichern", {"PDF-Dokument", {"pdf"}},
                                             "Scan 2025-03-07 14.05.pdf", home().path());
    user.join();
    EXPECT_EQ(chosen, home() / "Bericht 10.30");
}

TEST_F(XServer, SaveDialogKeepsTheProposedName) {
    std::thread user = type_into("Als PDF sichern", {"key:Return"});
    auto chosen = platform::show_save_dialog("Als PDF sichern", {"PDF-Dokument", {"pdf"}},
                                             "Scan 2025-03-07 14.05.pdf", home().path());
    user.join();
    EXPECT_EQ(chosen, home() / "Scan 2025-03-07 14.05.pdf");
}

TEST_F(XServer, EscapeCancels) {
    std::thread user = type_into("Als PDF sichern", {"key:Escape"});
    auto chosen = platform::show_save_dialog("Als PDF sichern", {"PDF-Dokument", {"pdf"}}, "x.pdf",
                                             std::nullopt);
    user.join();
    EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(XServer, OpenDialogReturnsTheChosenFile) {
    write_file_bytes(home() / "Seite.PNG", {1});
    std::thread user = type_into("Bilder hinzufügen",
                                 {"key:ctrl+l", (home() / "Seite.PNG").string(), "key:Return"});
    auto chosen = platform::show_open_files_dialog(
        "Bilder hinzufügen", {"Bilder", {"png", "jpg", "jpeg", "bmp", "tif", "tiff"}},
        home().path());
    user.join();
    EXPECT_EQ(chosen, std::vector<fs::path>{home() / "Seite.PNG"});
}
}  // namespace

namespace {
// The whole start of a save, with the user at the dialog.
TEST_F(XServer, SaveStartsWithTheDialogsChoice) {
    fs::create_directories(home() / "Documents");
    App app = app_with_pages(2);
    app.modified = true;
    std::thread user = type_into("Als PDF sichern", {"key:ctrl+a", "Bericht 10.30", "key:Return"});
    start_pdf_save(app);
    user.join();
    EXPECT_TRUE(app.saving);
    EXPECT_FALSE(app.modified);

    PdfSaved saved = wait_for_save(app);
    ASSERT_TRUE(saved.result.has_value()) << saved.result.error();
    // The dialog started in the Documents folder of the home.
    EXPECT_EQ(saved.result.value().path, home() / "Documents" / "Bericht 10.pdf");
    EXPECT_TRUE(fs::exists(home() / "Documents" / "Bericht 10.pdf"));
}

TEST_F(XServer, CancelledDialogChangesNothing) {
    App app = app_with_pages(1);
    app.modified = true;
    std::thread user = type_into("Als PDF sichern", {"key:Escape"});
    start_pdf_save(app);
    user.join();
    EXPECT_TRUE(app.modified);
    EXPECT_FALSE(app.saving);
    EXPECT_EQ(app.status, StatusLine{});
    EXPECT_FALSE(app.message_rx.receive_for(std::chrono::milliseconds(200)));
}
}  // namespace

}  // namespace vyk
