#include "platform/os_error.h"

#include <cerrno>
#include <cstring>

namespace vyk {

namespace platform {
std::string os_error_text(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

std::string last_os_error_text() {
    return os_error_text(errno);
}
}  // namespace platform

}  // namespace vyk
