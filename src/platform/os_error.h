#pragma once
#include <string>

namespace vyk {

namespace platform {
// The system's message for an error code, then " (os error N)".
std::string os_error_text(int code);
// The same for the calling thread's last error (errno / GetLastError).
std::string last_os_error_text();

// An operating-system error code (errno / GetLastError) handed back as a result.
struct OsError {
    int code = 0;
    std::string text() const { return os_error_text(code); }
};
}  // namespace platform

}  // namespace vyk
