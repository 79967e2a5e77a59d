#include "platform/job_file.h"

#include <algorithm>
#include <system_error>

namespace vyk::platform {

namespace {
// The path in its lexically normal form, without a closing separator.
std::filesystem::path normal_folder(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}
}  // namespace

std::optional<std::filesystem::path> file_in_job_folder(const std::filesystem::path& folder,
                                                        const std::filesystem::path& named) {
    namespace fs = std::filesystem;
    // A relative path would be taken from the program's working folder, never the job's.
    if (!named.is_absolute() || !named.has_filename()) return std::nullopt;
    if (std::any_of(named.begin(), named.end(),
                    [](const fs::path& part) { return part == "." || part == ".."; })) {
        return std::nullopt;
    }
    // The job's folder is a real folder of its own, reached through no link, so a name
    // directly inside it that is no link itself names a file in that folder.
    if (normal_folder(named.parent_path()) != normal_folder(folder)) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(named, error))) return std::nullopt;
    return named;
}

}  // namespace vyk::platform
