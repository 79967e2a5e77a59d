#include "platform/replacement_file.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/random.h"

namespace vyk {

namespace platform {

std::filesystem::path resolve_link(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

std::filesystem::path replacement_candidate(const std::filesystem::path& target) {
    std::array<std::uint8_t, 6> random{};
    if (!fill_random_bytes(random)) random = {};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string suffix;
    for (std::uint8_t b : random)
        suffix += {DIGITS[b >> 4], DIGITS[b & 15]};
    std::filesystem::path name = ".";
    name += target.filename().native();
    name += "." + suffix + ".tmp";
    return target.parent_path() / name;
}

}  // namespace platform

}  // namespace vyk
