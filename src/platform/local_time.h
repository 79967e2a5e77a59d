#pragma once
#include <ctime>
#include <string>

namespace vyk {

namespace platform {
// The moment as local time, formatted by strftime's rules (UTF-8).
std::string format_local_time(std::time_t moment, const char* pattern);
}  // namespace platform

}  // namespace vyk
