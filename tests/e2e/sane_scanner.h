#pragma once
// SANE's test backend as the scanner of a test: a configuration folder the test writes, and the
// environment that points scanimage, the temporary folders and HOME into the test's own folder.

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

class SaneTestScanner {
  public:
    // `test_conf` adds lines to the backend's test.conf (e.g. read-status-code "...").
    explicit SaneTestScanner(const std::string& test_conf = "") {
        std::filesystem::create_directories(config());
        std::filesystem::create_directories(temp());
        std::ofstream(config() / "dll.conf") << "test\n";
        // Without it the extents stop at 200 mm, short of A4.
        std::ofstream(config() / "test.conf") << "geometry_max 400.0\n" << test_conf;
        env_.set("SANE_CONFIG_DIR", config().string()).set("HOME", root_.path().string());
        use_temp(temp());
    }

    // The folder that stands for the system's temporary folder.
    void use_temp(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        env_.set("TMPDIR", folder.string());
    }
    void set_env(const std::string& name, const std::string& value) { env_.set(name, value); }

    std::filesystem::path root() const { return root_.path(); }
    std::filesystem::path config() const { return root_ / "sane"; }
    std::filesystem::path temp() const { return root_ / "tmp"; }

  private:
    TempDir root_;
    ScopedEnv env_;
};

}  // namespace vyk
