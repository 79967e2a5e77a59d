#pragma once
// Temporary folders of the jobs: one folder per job inside "Vyk Orvel" under the system's
// temporary folder. The shared temporary folder is open to every user of the machine, so
// "Vyk Orvel" is only used when it is this user's own real folder and closed to others, and a
// job folder is never reached through a link someone else has put there.

#include <chrono>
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

// For the program's end, after its child processes have ended: removes every job folder this
// process has made that is still there, and makes none after it. A folder that does not go at
// once (a program just ended may still have added to it) is tried again until `limit` has
// passed.
void remove_job_folders(std::chrono::milliseconds limit);

}  // namespace platform

}  // namespace vyk
