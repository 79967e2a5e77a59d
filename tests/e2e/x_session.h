#pragma once
// A private X server for tests of the real window, and the program run on it with a home of its
// own so that nothing reaches the developer's files.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vyk {

class XSession {
  public:
    // Starts Xvfb on a free display with one screen of `screen` (width x height x depth);
    // display() is empty when that failed.
    explicit XSession(const std::string& screen = "1600x1200x24");
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& display() const { return display_; }
    const std::filesystem::path& home() const { return home_.path(); }

    // Starts the program with `arguments` on this display; `environment` entries ("NAME=value")
    // come on top of the session's own.
    pid_t start_app(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {}) const;
    // Runs a command line on this display; its standard output, none when it failed.
    std::optional<std::string> command_output(const std::string& command) const;

  private:
    std::vector<std::string> environment() const;

    TempDir home_;
    pid_t server_ = 0;
    std::string display_;
};

// The exit status of a process, none when it did not end within `limit` (it is then killed).
std::optional<int> wait_for_exit(pid_t pid, std::chrono::seconds limit);

}  // namespace vyk
