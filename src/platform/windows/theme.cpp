#include "platform/theme.h"

#include <windows.h>

namespace vyk {

namespace platform {
// Windows keeps the user's choice of light or dark apps as AppsUseLightTheme (1 light, 0 dark)
// in the user's personalisation settings; without the value (older systems) apps are light.
bool system_prefers_dark() {
    DWORD light = 1;
    DWORD size = sizeof(light);
    LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    return status == ERROR_SUCCESS && light == 0;
}
}  // namespace platform

}  // namespace vyk
