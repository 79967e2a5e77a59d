// The start folder of the file dialogs on Windows: the Documents folder the system knows of,
// which need not lie in the user profile (OneDrive folder backup, roaming profiles).

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "i18n/path_text.h"
#include "main/save.h"
#include "platform/environment.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vyk {

namespace {
// Where Explorer keeps the Documents folder of the current user ("Personal"); set for one test
// and put back as it was afterwards.
class RedirectedDocuments {
  public:
    explicit RedirectedDocuments(const std::filesystem::path& folder) {
        RegOpenKeyExW(HKEY_CURRENT_USER, KEY_PATH, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key_);
        wchar_t old[MAX_PATH];
        DWORD size = sizeof(old);
        if (RegQueryValueExW(key_, L"Personal", nullptr, &type_, reinterpret_cast<BYTE*>(old),
                             &size) == ERROR_SUCCESS) {
            old_ = std::wstring(old, size / sizeof(wchar_t));
        }
        const std::wstring value = folder.wstring();
        RegSetValueExW(key_, L"Personal", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(wchar_t)));
    }
    ~RedirectedDocuments() {
        if (old_) {
            RegSetValueExW(key_, L"Personal", 0, type_, reinterpret_cast<const BYTE*>(old_->data()),
                           DWORD(old_->size() * sizeof(wchar_t)));
        } else {
            RegDeleteValueW(key_, L"Personal");
        }
        RegCloseKey(key_);
    }
    RedirectedDocuments(const RedirectedDocuments&) = delete;
    RedirectedDocuments& operator=(const RedirectedDocuments&) = delete;

  private:
    static constexpr const wchar_t* KEY_PATH =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key_ = nullptr;
    DWORD type_ = REG_EXPAND_SZ;
    std::optional<std::wstring> old_;
};
}  // namespace

// One test for both cases: they change the same value of the user's registry, and the test
// programs of one folder run side by side.
TEST(DocumentsFolder, IsTheKnownFolderWhereverItWasMovedToElseTheProfilesFolder) {
    TempDir home, moved;
    // A user folder whose name is not ASCII: the profile's path arrives as UTF-8 text.
    const std::filesystem::path profile = home / text_path("Büro Übersicht");
    std::filesystem::create_directories(profile / "Documents");
    ScopedEnv env;
    env.set("USERPROFILE", path_text(profile));
    {
        RedirectedDocuments redirected(moved.path());
        ASSERT_EQ(platform::known_documents_folder(), moved.path());
        EXPECT_EQ(default_documents_folder(), moved.path());
    }
    {
        // A known folder that is missing falls back to the profile's Documents.
        RedirectedDocuments redirected(moved / "gone");
        EXPECT_EQ(default_documents_folder(), profile / "Documents");
    }
}

}  // namespace vyk
