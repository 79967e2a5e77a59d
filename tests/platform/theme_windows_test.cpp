/*
 * Checks that the theme preference follows the AppsUseLightTheme registry value: light when it is
 * missing or 1, dark when it is 0. The fixture redirects the current user's registry root before
 * each test, so the helper's writes and the code under test meet in the same scratch key.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "platform/theme.h"

namespace vyk {

// The user's own settings stay untouched: for the test, HKEY_CURRENT_USER of this process is
// redirected to a scratch key.
class SystemTheme : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Vyk Orvel Test\\Theme", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &scratch_, nullptr),
            ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, scratch_), ERROR_SUCCESS);
    }
    void TearDown() override {
        // The redirection has to end first, or the paths deleted below would be looked up inside
        // the scratch key.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegDeleteTreeW(scratch_, nullptr);
        RegCloseKey(scratch_);
        // RegDeleteKeyW refuses a key that still has subkeys, so the contents go first, then
        // Theme, then its parent.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Vyk Orvel Test\\Theme");
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Vyk Orvel Test");
    }
    static void set_apps_use_light_theme(DWORD value) {
        ASSERT_EQ(
            RegSetKeyValueW(HKEY_CURRENT_USER,
                            L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                            L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value)),
            ERROR_SUCCESS);
    }
    HKEY scratch_ = nullptr;
};

TEST_F(SystemTheme, FollowsAppsUseLightTheme) {
    EXPECT_FALSE(platform::system_prefers_dark());  // no value: light
    set_apps_use_light_theme(0);
    EXPECT_TRUE(platform::system_prefers_dark());
    set_apps_use_light_theme(1);
    EXPECT_FALSE(platform::system_prefers_dark());
}

}  // namespace vyk
