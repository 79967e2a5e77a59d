#include "platform/local_time.h"

#include <windows.h>

#include <array>
#include <string_view>

#include "platform/windows/wide.h"

namespace vyk {

namespace platform {
// The wide strftime, so names of months and time zones arrive as UTF-8 rather than in the ANSI
// code page.
std::string format_local_time(std::time_t moment, const char* pattern) {
    std::tm local{};
    if (localtime_s(&local, &moment) != 0) return {};
    std::array<wchar_t, 256> buffer{};
    std::wstring wide_pattern = windows::widen(pattern);
    std::size_t length = std::wcsftime(buffer.data(), buffer.size(), wide_pattern.c_str(), &local);
    return windows::narrow(std::wstring_view(buffer.data(), length));
}
}  // namespace platform

}  // namespace vyk
