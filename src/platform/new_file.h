#pragma once
// Files the program makes for a moment in its own folders (the copies a script reads). The
// name may already be taken by what an earlier run left there, a link among it: writing
// through an existing name would land wherever that link points. So the entry of that name is
// removed first (a link itself, never what it points to) and the file is made new, failing
// when the name is taken again in between; no link is ever followed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/os_error.h"

namespace vyk::platform {

class NewFile {
  public:
    // The file made new at `path`, open for writing, or the system's error.
    static std::variant<NewFile, OsError> create(const std::filesystem::path& path);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();  // closes a file that close() has not closed

    // Writes all of `bytes`, collected in a buffer of 8 KiB before they go to the system.
    std::optional<OsError> write(std::span<const std::uint8_t> bytes);
    // Writes what the buffer holds and closes the file; the error of either.
    std::optional<OsError> close();

  private:
    explicit NewFile(std::intptr_t handle);
    std::optional<OsError> flush();
    // The system's side, one per platform.
    static std::variant<std::intptr_t, OsError> create_handle(const std::filesystem::path& path);
    static std::optional<OsError> write_handle(std::intptr_t handle,
                                               std::span<const std::uint8_t> bytes);
    static std::optional<OsError> close_handle(std::intptr_t handle);

    static constexpr std::size_t BUFFER_SIZE = 8192;
    std::optional<std::intptr_t> handle_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace vyk::platform
