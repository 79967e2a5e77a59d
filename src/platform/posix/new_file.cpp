#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vyk::platform {

std::variant<std::intptr_t, OsError> NewFile::create_handle(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return OsError{errno};
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return OsError{errno};
    return std::intptr_t(fd);
}

std::optional<OsError> NewFile::write_handle(std::intptr_t handle,
                                             std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(int(handle), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return OsError{errno};
        }
        bytes = bytes.subspan(std::size_t(written));
    }
    return std::nullopt;
}

std::optional<OsError> NewFile::close_handle(std::intptr_t handle) {
    if (::close(int(handle)) != 0 && errno != EINTR) return OsError{errno};
    return std::nullopt;
}

}  // namespace vyk::platform
