#pragma once
#include <optional>
#include <string>

namespace vyk {

namespace platform {
// An environment variable's value (UTF-8), none when it is not set; an empty value is a value.
std::optional<std::string> environment_variable(const char* name);
}  // namespace platform

}  // namespace vyk
