#pragma once
#include <string>

namespace platform {
// The system's message for an error code, then " (os error N)".
std::string os_error_text(int code);
// The same for the calling thread's last error (errno / GetLastError).
std::string last_os_error_text();
}  // namespace platform
