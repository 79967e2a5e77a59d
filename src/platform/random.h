#pragma once
#include <cstdint>
#include <span>

namespace vyk {

namespace platform {
// Fills bytes from the system's cryptographic random number generator; false when it fails.
bool fill_random_bytes(std::span<std::uint8_t> bytes);
}  // namespace platform

}  // namespace vyk
