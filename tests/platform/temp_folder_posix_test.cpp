// The temporary folders of the jobs under the shared temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/temp_folder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace fs = std::filesystem;

namespace {
// Each test gets a fresh, empty shared temporary folder through TMPDIR, so the application folder
// is absent until the test or the code under test makes it.
struct TempFolderTest : testing::Test {
    TempDir system_temp;
    ScopedEnv env;
    void SetUp() override { env.set("TMPDIR", system_temp.path().string()); }
    fs::path app_folder() const { return system_temp / "Vyk Orvel"; }
};

// Looks at the entry itself and does not follow a link. The mask also keeps the set-id and sticky
// bits, so a comparison with owner_all fails if one of them is left on.
fs::perms mode_of(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}
}  // namespace

TEST_F(TempFolderTest, MakesTheApplicationFolderClosedToOthersAndTheJobFolderInIt) {
    auto made = platform::make_job_folder("ScanResultsTemp_1");
    ASSERT_TRUE(std::holds_alternative<fs::path>(made));
    EXPECT_EQ(std::get<fs::path>(made), app_folder() / "ScanResultsTemp_1");
    EXPECT_TRUE(fs::is_directory(std::get<fs::path>(made)));
    EXPECT_EQ(mode_of(app_folder()) & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    // A second run with the same name uses the folder that is there.
    EXPECT_TRUE(std::holds_alternative<fs::path>(platform::make_job_folder("ScanResultsTemp_1")));
}

// A folder of ours that others may enter (left so by another program, or by a umask) is closed
// to them before anything is put into it.
TEST_F(TempFolderTest, ClosesAnOpenFolderOfOursToOthers) {
    fs::create_directory(app_folder());
    // Set explicitly because the umask would take bits away from a newly created folder; this way
    // both folders really start at 0777 and must end at 0700.
    fs::permissions(app_folder(), fs::perms::all);
    fs::create_directory(app_folder() / "ocr_1");
    fs::permissions(app_folder() / "ocr_1", fs::perms::all);
    ASSERT_TRUE(std::holds_alternative<fs::path>(platform::make_job_folder("ocr_1")));
    EXPECT_EQ(mode_of(app_folder()), fs::perms::owner_all);
    EXPECT_EQ(mode_of(app_folder() / "ocr_1"), fs::perms::owner_all);
}

TEST_F(TempFolderTest, RefusesALinkInPlaceOfEitherFolder) {
    TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), app_folder());
    auto refused = platform::make_job_folder("ScanResultsTemp_2");
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(refused));
    EXPECT_EQ(std::get<platform::OsError>(refused).code, ELOOP);
    // The refusal has to come before anything is made through the link, so the link's target must
    // still be without the job folder.
    EXPECT_FALSE(fs::exists(elsewhere / "ScanResultsTemp_2"));

    // This removes only the link, not its target. A real application folder then takes its place,
    // so the second refusal can only be about the job folder's link.
    fs::remove(app_folder());
    ASSERT_TRUE(std::holds_alternative<fs::path>(platform::app_temp_folder()));
    fs::create_directory_symlink(elsewhere.path(), app_folder() / "ScanResultsTemp_3");
    auto job = platform::make_job_folder("ScanResultsTemp_3");
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(job));
    EXPECT_EQ(std::get<platform::OsError>(job).code, ELOOP);
}

TEST_F(TempFolderTest, RefusesAFolderOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    fs::create_directory(app_folder());
    // The test runs as user 0 here, so a folder owned by 65534 belongs to somebody else even
    // though root could write to it.
    ASSERT_EQ(::chown(app_folder().c_str(), 65534, 65534), 0);
    auto refused = platform::make_job_folder("ScanResultsTemp_4");
    ASSERT_TRUE(std::holds_alternative<platform::OsError>(refused));
    EXPECT_EQ(std::get<platform::OsError>(refused).code, EPERM);
}

}  // namespace vyk
