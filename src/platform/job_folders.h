#pragma once
// The job folders this process has made, kept so that the program's end removes what a job
// left behind (remove_job_folders, temp_folder.h). Used by the platforms' make_job_folder.

#include <filesystem>
#include <functional>
#include <variant>

#include "platform/os_error.h"

namespace vyk {

namespace platform {

using FolderMade = std::variant<std::filesystem::path, OsError>;

// What `make` gives, the folder kept in the list; once the program has begun to end, `make` is
// not run and the result is `ending_error`.
FolderMade make_listed_job_folder(const std::function<FolderMade()>& make, int ending_error);

}  // namespace platform

}  // namespace vyk
