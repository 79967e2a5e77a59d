#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace vyk {

namespace platform {
// An environment variable's value (UTF-8), none when it is not set; an empty value is a value.
std::optional<std::string> environment_variable(const char* name);

// The user's Documents folder as the system knows it, wherever it has been moved to (a OneDrive
// backup, a roaming profile); none where the system has no such notion or cannot say.
std::optional<std::filesystem::path> known_documents_folder();
}  // namespace platform

}  // namespace vyk
