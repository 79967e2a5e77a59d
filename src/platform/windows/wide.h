#pragma once
// UTF-8 ⇄ UTF-16 for the wide-character Win32 API. Text never passes through the ANSI code page.

#include <string>
#include <string_view>

namespace vyk {

namespace platform::windows {
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
}  // namespace platform::windows

}  // namespace vyk
