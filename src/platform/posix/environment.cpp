#include "platform/environment.h"

#include <cstdlib>

namespace vyk {

namespace platform {
std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}
}  // namespace platform

}  // namespace vyk
