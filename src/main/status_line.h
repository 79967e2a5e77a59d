/*
 * Holds one message with its severity; the default is an empty Info line.
 */
#pragma once
#include <cstdint>
#include <string>

namespace vyk {

enum class StatusKind : std::uint64_t { Info = 0, Error = 1 };

struct StatusLine {
    StatusKind kind = StatusKind::Info;
    std::string text;
    bool operator==(const StatusLine&) const = default;
};

}  // namespace vyk
