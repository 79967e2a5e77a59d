/*
 * Reads environment variables with getenv, copying each value because later environment changes
 * may overwrite it; it reports no Documents folder.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace vyk {

namespace platform {
std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> known_documents_folder() {
    return std::nullopt;
}
}  // namespace platform

}  // namespace vyk
