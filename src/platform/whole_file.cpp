#include "platform/whole_file.h"

#include <fstream>
#include <new>

#include "platform/long_path.h"
namespace vyk::platform {

std::optional<std::vector<std::uint8_t>> read_whole_file(const std::filesystem::path& given,
                                                         std::uintmax_t max_bytes) {
    const std::filesystem::path path = long_path(given);
    std::error_code error;
    // Looked at before opening: opening a FIFO would already wait for a writer.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > max_bytes) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    try {
        // One byte more than the size, so that a file that grew since is noticed.
        std::vector<std::uint8_t> bytes(std::size_t(size) + 1);
        // istream::read reports a failing read in the stream's state; reading through stream
        // iterators would throw from inside the stream buffer instead.
        file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        if (file.bad() || std::uintmax_t(file.gcount()) != size) return std::nullopt;
        bytes.pop_back();
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vyk::platform
