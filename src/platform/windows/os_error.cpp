#include "platform/os_error.h"

#include <windows.h>

#include "platform/windows/wide.h"

namespace vyk {

namespace platform {
std::string os_error_text(int code) {
    LPWSTR buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // When no message is found, buffer stays null and length is 0, leaving only the number: code 5
    // with English messages gives "Access is denied. (os error 5)", an unknown code just "(os
    // error N)".
    std::wstring message(buffer ? buffer : L"", length);
    LocalFree(buffer);
    // System messages end in ".\r\n"; the text goes into one line of the status bar.
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    std::string text = windows::narrow(message);
    return (text.empty() ? "" : text + " ") + "(os error " + std::to_string(code) + ")";
}

std::string last_os_error_text() {
    return os_error_text(static_cast<int>(GetLastError()));
}
}  // namespace platform

}  // namespace vyk
