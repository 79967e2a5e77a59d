#pragma once
// Temporary folders of the jobs: one folder per job inside "Vyk Orvel" under the system's
// temporary folder. The shared temporary folder is open to every user of the machine, so
// "Vyk Orvel" is only used when it is this user's own real folder and closed to others, and a
// job folder is never reached through a link someone else has put there.

#include <filesystem>
#include <string>
#include <variant>

#include "platform/os_error.h"

namespace vyk {

namespace platform {

// "Vyk Orvel" under the system's temporary folder, made (closed to other users) when missing.
std::variant<std::filesystem::path, OsError> app_temp_folder();

// The folder `name` inside app_temp_folder(), made when missing. `name` is a single path
// component.
std::variant<std::filesystem::path, OsError> make_job_folder(const std::string& name);

}  // namespace platform

}  // namespace vyk
