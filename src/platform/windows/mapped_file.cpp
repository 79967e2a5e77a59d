#include "platform/mapped_file.h"

#include <windows.h>

namespace vyk::platform {

MappedFile::~MappedFile() {
    if (data_) UnmapViewOfFile(data_);
}

std::optional<MappedFile> map_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // Shared as the C library shares a file it reads; while a view of it exists, the system
    // refuses to shorten it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || std::uintmax_t(size.QuadPart) > max_bytes) {
        CloseHandle(file);
        return std::nullopt;
    }
    if (size.QuadPart == 0) {  // an empty file has no mapping
        CloseHandle(file);
        return MappedFile(nullptr, 0);
    }
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    CloseHandle(file);  // the mapping keeps the file
    if (!mapping) return std::nullopt;
    const void* data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);  // and the view keeps the mapping
    if (!data) return std::nullopt;
    return MappedFile(static_cast<const std::uint8_t*>(data), std::size_t(size.QuadPart));
}

}  // namespace vyk::platform
