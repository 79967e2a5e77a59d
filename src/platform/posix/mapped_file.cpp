#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vyk::platform {

MappedFile::~MappedFile() {
    if (data_) munmap(const_cast<std::uint8_t*>(data_), size_);
}

std::optional<MappedFile> map_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    std::error_code error;
    // Looked at before opening: opening a FIFO would already wait for a writer.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) ||
        std::uintmax_t(status.st_size) > max_bytes) {
        close(file);
        return std::nullopt;
    }
    const auto size = std::size_t(status.st_size);
    void* data = nullptr;
    if (size > 0) data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    close(file);  // the mapping stays without it
    if (data == MAP_FAILED) return std::nullopt;
    return MappedFile(static_cast<const std::uint8_t*>(data), data ? size : 0);
}

}  // namespace vyk::platform
