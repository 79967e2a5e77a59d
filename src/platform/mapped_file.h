#pragma once
// A regular file mapped into memory, read-only, so that a reader takes its bytes in place
// without a copy. The file must keep its size while it is mapped: where the system lets another
// program shorten it, reading past the new end would end this one. So this is for files of the
// program's own, not for files the user chose.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace vyk::platform {

class MappedFile {
  public:
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  private:
    friend std::optional<MappedFile> map_file(const std::filesystem::path& path,
                                              std::uintmax_t max_bytes);
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    const std::uint8_t* data_ = nullptr;  // none for an empty file
    std::size_t size_ = 0;
};

// The regular file at path (links followed), mapped, when it holds at most max_bytes; none when
// it is missing, unreadable, not a regular file (a FIFO is not even opened) or larger.
std::optional<MappedFile> map_file(const std::filesystem::path& path, std::uintmax_t max_bytes);

}  // namespace vyk::platform
