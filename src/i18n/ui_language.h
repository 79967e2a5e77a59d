#pragma once
// The language every translation uses, as a `Language` value; German (0) until start-up
// publishes one. Written only on the user-interface thread, read on every thread. Relaxed
// loads and stores suffice: a worker that still sees the old value merely words its next
// message in the old language.

#include <atomic>
#include <cstdint>

namespace vyk {

inline std::atomic<std::uint8_t> UI_LANGUAGE{0};

}  // namespace vyk
