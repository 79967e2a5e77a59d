#pragma once
// The files that a script's answer names. A script prints whatever its programs print, and a
// program that misbehaves (a stand-in first on the search path, a broken driver) may name any
// file of the user's; the job reads and removes only the files it gave the script room for.

#include <filesystem>
#include <optional>

namespace vyk::platform {

// `named` when the job may read and then remove it: an absolute path without "." or ".."
// components, directly inside `folder` (the job's own folder, as the job gave it to the
// script), naming a regular file that is no link. None for every other path, which the job
// then leaves alone.
std::optional<std::filesystem::path> file_in_job_folder(const std::filesystem::path& folder,
                                                        const std::filesystem::path& named);

}  // namespace vyk::platform
