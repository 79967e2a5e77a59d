#include "platform/job_folders.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/temp_folder.h"

namespace vyk {

namespace platform {

namespace {
// Never destroyed: job threads may still make folders while the program ends.
struct JobFolders {
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;
    bool closed = false;
};

JobFolders& job_folders() {
    static JobFolders* folders = new JobFolders;
    return *folders;
}

// Whether the folder is gone, after one attempt to remove it.
bool removed(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return !std::filesystem::exists(std::filesystem::symlink_status(folder, ignored));
}
}  // namespace

FolderMade make_listed_job_folder(const std::function<FolderMade()>& make, int ending_error) {
    JobFolders& folders = job_folders();
    std::lock_guard lock(folders.mutex);
    if (folders.closed) return OsError{ending_error};
    FolderMade made = make();
    if (const auto* path = std::get_if<std::filesystem::path>(&made)) {
        if (std::ranges::find(folders.paths, *path) == folders.paths.end())
            folders.paths.push_back(*path);
    }
    return made;
}

void remove_job_folders(std::chrono::milliseconds limit) {
    JobFolders& folders = job_folders();
    std::vector<std::filesystem::path> left;
    {
        std::lock_guard lock(folders.mutex);
        folders.closed = true;
        left = folders.paths;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::erase_if(left, removed);
        if (left.empty() || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace platform

}  // namespace vyk
