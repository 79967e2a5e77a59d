#include "platform/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/job_folders.h"

namespace vyk {

namespace platform {

namespace {
constexpr const char* APP_FOLDER_NAME = "Vyk Orvel";

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A folder is ours to use when it is a real folder (not a link to one) that belongs to us; one
// that others may enter is closed to them first, through a handle of the folder itself.
std::optional<OsError> claim_own_folder(int parent_fd, const char* name) {
    struct stat entry {};
    if (::fstatat(parent_fd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) return OsError{errno};
    if (S_ISLNK(entry.st_mode)) return OsError{ELOOP};
    if (!S_ISDIR(entry.st_mode)) return OsError{ENOTDIR};
    Fd folder{::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (folder.fd < 0) return OsError{errno};
    struct stat info {};
    if (::fstat(folder.fd, &info) != 0) return OsError{errno};
    if (info.st_uid != ::geteuid()) return OsError{EPERM};
    if ((info.st_mode & 077) != 0 && ::fchmod(folder.fd, info.st_mode & 07700) != 0) {
        return OsError{errno};
    }
    return std::nullopt;
}

// Makes `name` inside the open folder, closed to other users, or accepts it when it already
// is our own real folder. Nothing on the way follows a link.
std::optional<OsError> make_own_folder(int parent_fd, const char* name) {
    if (::mkdirat(parent_fd, name, 0700) != 0 && errno != EEXIST) return OsError{errno};
    return claim_own_folder(parent_fd, name);
}
}  // namespace

std::variant<std::filesystem::path, OsError> app_temp_folder() {
    std::error_code error;
    std::filesystem::path system_temp = std::filesystem::temp_directory_path(error);
    if (error) return OsError{error.value()};
    Fd temp{::open(system_temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (temp.fd < 0) return OsError{errno};
    if (auto failure = make_own_folder(temp.fd, APP_FOLDER_NAME)) return *failure;
    return system_temp / APP_FOLDER_NAME;
}

std::variant<std::filesystem::path, OsError> make_job_folder(const std::string& name) {
    return make_listed_job_folder(
        [&]() -> FolderMade {
            auto app_folder = app_temp_folder();
            if (auto* failure = std::get_if<OsError>(&app_folder)) return *failure;
            const auto& app_path = std::get<std::filesystem::path>(app_folder);
            Fd app{::open(app_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
            if (app.fd < 0) return OsError{errno};
            if (auto failure = make_own_folder(app.fd, name.c_str())) return *failure;
            return app_path / name;
        },
        ECANCELED);
}

}  // namespace platform

}  // namespace vyk
