#pragma once
// The whole window in headless frames: the application as the program builds it from a command
// line, its settings in a temporary folder (APPDATA, and HOME), German on every system, and the
// frame driver drawing it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "main/app.h"
#include "support/headless_ui.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

class WholeWindowTest : public testing::Test {
  protected:
    WholeWindowTest();
    ~WholeWindowTest() override;

    // The record as the program builds it from `arguments` (without the program name); the
    // fixture keeps it.
    App* start(std::vector<std::string> arguments);

    // `count` frames of the frame driver; a click on `at` in two frames of it.
    void frames(App& app, int count);
    void click(App& app, ImVec2 at);

    std::filesystem::path settings_file() const;
    std::string settings_text() const;

    TempDir dir;
    ScopedEnv env;
    HeadlessUi harness;
    std::vector<std::unique_ptr<App>> apps;
};

}  // namespace vyk
