// The temporary folders of the jobs under the user's temporary folder, as Windows names it.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "platform/temp_folder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {
// GetTempPathW reads TMP first.
struct WindowsTempFolderTest : testing::Test {
    TempDir system_temp;
    ScopedEnv env;
    void SetUp() override { env.set("TMP", system_temp.path().string()); }
    fs::path app_folder() const { return system_temp / "Vyk Orvel"; }
};
}  // namespace

TEST_F(WindowsTempFolderTest, MakesTheJobFolderUnderItsWideName) {
    auto made = platform::make_job_folder("Scan Zo\u00eb \u20ac");
    ASSERT_TRUE(std::holds_alternative<fs::path>(made));
    const fs::path expected = app_folder() / L"Scan Zo\u00eb \u20ac";
    EXPECT_EQ(std::get<fs::path>(made), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    // A second run with the same name uses the folder that is there.
    EXPECT_TRUE(
        std::holds_alternative<fs::path>(platform::make_job_folder("Scan Zo\u00eb \u20ac")));
}

TEST_F(WindowsTempFolderTest, RefusesAFileInPlaceOfAFolder) {
    fs::create_directory(app_folder());
    std::FILE* file = _wfopen((app_folder() / "ScanResultsTemp_2").c_str(), L"wb");
    ASSERT_TRUE(file);
    std::fclose(file);
    auto refused = platform::make_job_folder("ScanResultsTemp_2");
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(refused));
    EXPECT_EQ(std::get<platform::OsError>(refused).code, ERROR_DIRECTORY);
}

TEST_F(WindowsTempFolderTest, RefusesALinkInPlaceOfTheApplicationFolder) {
    TempDir elsewhere;
    CreateSymbolicLinkW(
        app_folder().c_str(), elsewhere.path().c_str(),
        SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    // Windows makes links only in developer mode or for administrators; Wine makes none.
    if (GetFileAttributesW(app_folder().c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "this system made no symbolic link for this user";
    }
    auto refused = platform::make_job_folder("ScanResultsTemp_3");
    RemoveDirectoryW(app_folder().c_str());
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(refused));
    EXPECT_FALSE(fs::exists(elsewhere / "ScanResultsTemp_3"));
}

}  // namespace vyk
