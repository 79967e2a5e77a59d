#include "platform/new_file.h"

#include <utility>

namespace vyk::platform {

std::variant<NewFile, OsError> NewFile::create(const std::filesystem::path& path) {
    auto handle = create_handle(path);
    if (auto* error = std::get_if<OsError>(&handle)) return *error;
    return NewFile(std::get<std::intptr_t>(handle));
}

NewFile::NewFile(std::intptr_t handle) : handle_(handle) {
    buffer_.reserve(BUFFER_SIZE);
}

NewFile::NewFile(NewFile&& other) noexcept
    : handle_(std::exchange(other.handle_, std::nullopt)), buffer_(std::move(other.buffer_)) {}

NewFile::~NewFile() {
    if (handle_) close_handle(*handle_);
}

std::optional<OsError> NewFile::write(std::span<const std::uint8_t> bytes) {
    if (buffer_.size() + bytes.size() > BUFFER_SIZE) {
        if (auto error = flush()) return error;
    }
    if (bytes.size() >= BUFFER_SIZE) return write_handle(*handle_, bytes);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return std::nullopt;
}

std::optional<OsError> NewFile::flush() {
    if (buffer_.empty()) return std::nullopt;
    auto error = write_handle(*handle_, buffer_);
    buffer_.clear();
    return error;
}

std::optional<OsError> NewFile::close() {
    auto written = flush();
    auto closed = close_handle(*std::exchange(handle_, std::nullopt));
    return written ? written : closed;
}

}  // namespace vyk::platform
