/*
 * Formats a time with localtime_r and strftime; a failed conversion or a result beyond 255 bytes
 * gives an empty string.
 */
#include "platform/local_time.h"

namespace vyk {

namespace platform {
std::string format_local_time(std::time_t moment, const char* pattern) {
    std::tm local{};
    if (!localtime_r(&moment, &local)) return {};
    char buffer[256];
    std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, length);
}
}  // namespace platform

}  // namespace vyk
