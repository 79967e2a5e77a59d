/*
 * Fills a buffer with random bytes from the system's generator, stopping at the first failure.
 */
#include "platform/random.h"

#include <windows.h>
// bcrypt.h needs windows.h first.
#include <bcrypt.h>

#include <algorithm>

namespace vyk {

namespace platform {
bool fill_random_bytes(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // The length is a 32-bit ULONG, so one call asks for at most 1 GiB.
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!BCRYPT_SUCCESS(
                BCryptGenRandom(nullptr, bytes.data(), chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return false;
        }
        bytes = bytes.subspan(chunk);
    }
    return true;
}
}  // namespace platform

}  // namespace vyk
