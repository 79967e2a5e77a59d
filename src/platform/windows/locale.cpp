#include "platform/locale.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace vyk {

namespace platform {
// The user's display languages, most preferred first, as a list of names ("de-DE") each ended
// by a NUL and the list by one more.
std::optional<std::string> preferred_ui_language() {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
        return std::nullopt;
    }
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) ||
        count == 0) {
        return std::nullopt;
    }
    std::wstring first(names.c_str());
    if (first.empty()) return std::nullopt;
    return windows::narrow(first);
}
}  // namespace platform

}  // namespace vyk
