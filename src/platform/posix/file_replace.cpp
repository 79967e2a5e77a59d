#include "platform/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/os_error.h"
#include "platform/replacement_file.h"

namespace vyk {

namespace platform {
namespace {
// Creates a new file next to target that nobody else has opened.
int create_sibling(const std::filesystem::path& target, std::filesystem::path& created) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = replacement_candidate(target);
        int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes the pieces in order, as many at a time as one writev call takes.
bool write_all(int fd, std::vector<iovec> pieces) {
    std::size_t first = 0;
    while (first < pieces.size()) {
        const int count = int(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
        ssize_t written = ::writev(fd, pieces.data() + first, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Skip what was written; a short write leaves the rest of a piece for the next call.
        auto left = std::size_t(written);
        while (first < pieces.size() && left >= pieces[first].iov_len) {
            left -= pieces[first].iov_len;
            ++first;
        }
        if (left > 0) {
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + left;
            pieces[first].iov_len -= left;
        }
    }
    return true;
}

iovec piece_of(std::span<const std::uint8_t> bytes) {
    return {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

// The new file keeps the permissions of the one it replaces.
bool copy_mode(int fd, const std::filesystem::path& target) {
    struct stat existing;
    if (::stat(target.c_str(), &existing) != 0) return true;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
}

Result<void> write_replacement(const std::filesystem::path& path, std::vector<iovec> pieces) {
    ignore_file_size_signal();
    std::optional<std::filesystem::path> resolved = resolve_link(path);
    if (!resolved) return std::unexpected(os_error_text(ELOOP));
    const std::filesystem::path& target = *resolved;
    remove_stale_replacements(target);
    std::filesystem::path temporary;
    int fd = create_sibling(target, temporary);
    if (fd < 0) return std::unexpected(last_os_error_text());

    bool written = copy_mode(fd, target) && write_all(fd, std::move(pieces)) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), target.c_str()) == 0) return {};
    if (written) error = errno;
    ::unlink(temporary.c_str());
    return std::unexpected(os_error_text(error));
}
}  // namespace

Result<void> replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return write_replacement(path, {piece_of(bytes)});
}

Result<void> replace_file(const std::filesystem::path& path,
                          std::span<const std::vector<std::uint8_t>> pieces) {
    std::vector<iovec> list;
    list.reserve(pieces.size());
    for (const auto& piece : pieces) {
        if (!piece.empty()) list.push_back(piece_of(piece));
    }
    return write_replacement(path, std::move(list));
}

// Ignored, the signal leaves the write to fail with EFBIG.
void ignore_file_size_signal() {
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    (void)ignored;
}
}  // namespace platform

}  // namespace vyk
