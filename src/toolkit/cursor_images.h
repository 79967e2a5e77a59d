#pragma once
// Pictures of the pointer cursors the window library has no standard shape for: the open hand
// over something that can be moved, the closed hand while it moves.

#include <cstdint>
#include <vector>

namespace vyk {

struct CursorImage {
    std::uint32_t width = 0, height = 0;
    std::uint32_t hot_x = 0, hot_y = 0;  // the pixel that points
    std::vector<std::uint8_t> rgba;      // rows top to bottom
};

// Black outline, white inside, the rest transparent; each pixel of the 16 × 16 drawing becomes
// `scale` × `scale` pixels (at least 1), so the hand keeps its size on a dense screen.
CursorImage grab_cursor_image(std::uint32_t scale);
CursorImage grabbing_cursor_image(std::uint32_t scale);

}  // namespace vyk
