#pragma once
#include <string>

namespace vyk {

namespace platform {
// The system's message for an error code, then " (os error N)".
std::string os_error_text(int code);
// The same for the calling thread's last error (errno / GetLastError).
std::string last_os_error_text();
// Clears the calling thread's last error (errno, and GetLastError on Windows) before a file
// stream operation, whose failure stream_error_code then tells.
void clear_last_os_error();
// The error code that the file stream operation which just failed met: errno, or on Windows
// GetLastError, which holds the system's own code where errno holds the C runtime's; a general
// input/output error when the system named none.
int stream_error_code();

// An operating-system error code (errno / GetLastError) handed back as a result.
struct OsError {
    int code = 0;
    std::string text() const { return os_error_text(code); }
};
}  // namespace platform

}  // namespace vyk
