#include "platform/replacement_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/random.h"

namespace vyk {

namespace platform {
namespace {
using NameText = std::filesystem::path::string_type;

// The longest name of a file on both systems: 255 bytes (POSIX) or UTF-16 units (Windows).
constexpr std::size_t NAME_LIMIT = 255;
constexpr std::size_t RANDOM_DIGITS = 12;
// What a replacement's name adds to the part taken from the target's: "." in front, and
// "." + the random digits + ".tmp" behind.
constexpr std::size_t NAME_FRAME = 1 + 1 + RANDOM_DIGITS + 4;

// Links followed at most, as the system does (Linux's own limit).
constexpr int MAX_LINK_HOPS = 40;

NameText native(const char* ascii) {
    return std::filesystem::path(ascii).native();
}

// Whether a unit continues a character begun before it (a UTF-8 continuation byte, or the low
// half of a UTF-16 surrogate pair), so that a name cut before it would split the character.
template <typename Unit>
bool continues_character(Unit unit) {
    if constexpr (sizeof(Unit) == 1) {
        return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
    } else {
        return unit >= 0xDC00 && unit <= 0xDFFF;
    }
}

// The target's name, shortened where needed so that the replacement's name fits the limit.
NameText name_part(const std::filesystem::path& target) {
    NameText name = target.filename().native();
    std::size_t length = std::min(name.size(), NAME_LIMIT - NAME_FRAME);
    while (length > 0 && length < name.size() && continues_character(name[length]))
        --length;
    name.resize(length);
    return name;
}

bool is_random_digit(NameText::value_type unit) {
    return (unit >= '0' && unit <= '9') || (unit >= 'a' && unit <= 'f');
}
}  // namespace

std::optional<std::filesystem::path> resolve_link(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hop = 0; hop <= MAX_LINK_HOPS; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error)) return target;
        std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return std::nullopt;
}

std::filesystem::path replacement_candidate(const std::filesystem::path& target) {
    std::array<std::uint8_t, RANDOM_DIGITS / 2> random{};
    if (!fill_random_bytes(random)) random = {};
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string suffix;
    for (std::uint8_t b : random)
        suffix += {DIGITS[b >> 4], DIGITS[b & 15]};
    NameText name = native(".") + name_part(target) + native(("." + suffix + ".tmp").c_str());
    return target.parent_path() / name;
}

void remove_stale_replacements(const std::filesystem::path& target) {
    const NameText head = native(".") + name_part(target) + native(".");
    const NameText tail = native(".tmp");
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const NameText name = it->path().filename().native();
        if (name.size() != head.size() + RANDOM_DIGITS + tail.size() || !name.starts_with(head) ||
            !name.ends_with(tail) ||
            !std::all_of(name.begin() + std::ptrdiff_t(head.size()),
                         name.end() - std::ptrdiff_t(tail.size()), is_random_digit)) {
            continue;
        }
        std::error_code ignored;
        if (it->symlink_status(ignored).type() == std::filesystem::file_type::regular) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

}  // namespace platform

}  // namespace vyk
