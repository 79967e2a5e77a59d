/*
 * Fills the span from getrandom, which may deliver fewer bytes than asked or be interrupted, so
 * the loop continues after the bytes already filled.
 */
#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>

namespace vyk {

namespace platform {
bool fill_random_bytes(std::span<std::uint8_t> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += std::size_t(got);
    }
    return true;
}
}  // namespace platform

}  // namespace vyk
