// Filling the scan script's placeholders.

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/script_host.h"
#include "platform/temp_folder.h"
#include "scan/scan_job.h"
#include "scan/scan_script.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
constexpr const char* ALL_PLACEHOLDERS =
    "@@DEVID@@;@@DIR@@;@@STAMP@@;@@DPI@@;@@DATATYPE@@;@@INTENT@@;@@FEEDER@@;@@WIN@@;@@HIN@@";
}

TEST(ScanScript, FillsEveryPlaceholderByTheTables) {
    struct Case {
        ScanOptions options;
        const char* filled;
    } cases[] = {
        {{300, PaperSize::A4, ColorMode::Color, ScanSource::Flatbed, false},
         "dev;dir;stamp;300;3;1;0;8.27;11.69"},
        {{150, PaperSize::A5, ColorMode::Grayscale, ScanSource::Feeder, true},
         "dev;dir;stamp;150;2;2;1;5.83;8.27"},
        {{600, PaperSize::UsLetter, ColorMode::BlackWhite, ScanSource::Flatbed, false},
         "dev;dir;stamp;600;0;4;0;8.50;11.00"},
        {{100, PaperSize::Auto, ColorMode::Color, ScanSource::Feeder, false},
         "dev;dir;stamp;100;3;1;1;0.00;0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fill_scan_script(ALL_PLACEHOLDERS, "dev", "dir", "stamp", c.options), c.filled);
    }
}

TEST(ScanScript, ReplacesEveryOccurrenceInOrderAndEscapesTexts) {
    ScanOptions options;
    options.dpi = 200;
    // A value holding a placeholder stays as it is: nothing inserted is searched again, so a
    // device id cannot move the folder path into the script. Quotes stay inside the literal.
    EXPECT_EQ(fill_scan_script("'@@DEVID@@' '@@DEVID@@' '@@DIR@@' @@DPI@@", "it's @@DIR@@",
                               "/tmp/a'b @@DPI@@", "1", options),
              platform::SCRIPT_HOST == platform::ScriptHost::PowerShell
                  ? "'it''s @@DIR@@' 'it''s @@DIR@@' '/tmp/a''b @@DPI@@' 200"
                  : "'it'\\''s @@DIR@@' 'it'\\''s @@DIR@@' '/tmp/a'\\''b @@DPI@@' 200");
}

TEST(ScanScript, StampIsTheClockThenTheProcessId) {
    std::string stamp = scan_stamp();
    std::string pid = std::to_string(::getpid());
    ASSERT_EQ(stamp.size(), 6 + pid.size());
    EXPECT_EQ(stamp.substr(6), pid);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(scan_folder_name(stamp), "ScanResultsTemp_" + stamp);
}

TEST(ScanFolder, ASecondScanInTheSameSecondGetsAFolderOfItsOwn) {
    TempDir temp;
    ScopedEnv env;
    // The system's temporary folder is TMPDIR on POSIX and TMP on Windows: each run starts
    // from an empty one, whatever earlier runs left in the real one.
    env.set("TMPDIR", temp.path().string()).set("TMP", temp.path().string());
    auto root = platform::app_temp_folder();
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(root));
    const auto& base = std::get<std::filesystem::path>(root);

    EXPECT_EQ(unused_scan_folder_name("1201304242"), "ScanResultsTemp_1201304242");
    std::filesystem::create_directory(base / "ScanResultsTemp_1201304242");
    EXPECT_EQ(unused_scan_folder_name("1201304242"), "ScanResultsTemp_1201304242_2");
    std::filesystem::create_directory(base / "ScanResultsTemp_1201304242_2");
    EXPECT_EQ(unused_scan_folder_name("1201304242"), "ScanResultsTemp_1201304242_3");
}

}  // namespace vyk
