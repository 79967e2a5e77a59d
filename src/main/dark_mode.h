#pragma once
// 1 while the toolkit's visuals of the current frame are dark, else 0. The frame driver writes
// it before the first widget of each frame; the painters read it to pick their column of the
// theme palette. Only the user-interface thread touches it.

#include <atomic>
#include <cstdint>

namespace vyk {

inline std::atomic<std::uint8_t> DARK_MODE{0};

}  // namespace vyk
