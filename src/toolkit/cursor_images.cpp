/*
 * Two drawings made of text characters are turned into RGBA pictures: each public function hands
 * its drawing and the wanted scale to one shared rasterizer, which repeats a character as a square
 * block of pixels. Nothing is kept between calls, so the caller gets a fresh image of its own.
 */
#include "toolkit/cursor_images.h"

#include <algorithm>
#include <array>

namespace vyk {

namespace {

constexpr std::uint32_t SIDE = 16;
using Drawing = std::array<const char*, SIDE>;

// '#' outline, '.' inside, ' ' transparent.
constexpr Drawing OPEN_HAND = {
    "       ##       ",  //
    "   ## #..###    ",  //
    "  #..##..#..#   ",  //
    "  #..##..#..# # ",  //
    "   #..#..#..##.#",  //
    "   #..#..#..#..#",  //
    " ## #.......#..#",  //
    "#..##..........#",  //
    "#...#.........# ",  //
    " #............# ",  //
    "  #...........# ",  //
    "  #..........#  ",  //
    "   #.........#  ",  //
    "    #.......#   ",  //
    "     #......#   ",  //
    "     ########   ",  //
};

constexpr Drawing CLOSED_HAND = {
    "                ",  //
    "                ",  //
    "                ",  //
    "                ",  //
    "    ## ## ##    ",  //
    "   #..#..#..##  ",  //
    "   #........#.# ",  //
    "    #.........# ",  //
    "   ##.........# ",  //
    "  #...........# ",  //
    "  #...........# ",  //
    "  #..........#  ",  //
    "   #.........#  ",  //
    "    #.......#   ",  //
    "     #......#   ",  //
    "     ########   ",  //
};

CursorImage rasterize(const Drawing& drawing, std::uint32_t scale) {
    // A scale of 0 would give an empty image, so it counts as 1.
    scale = std::max<std::uint32_t>(scale, 1);
    // The hot spot is the first pixel of the block for column 8, row 8: at scale 2 the image is 32
    // × 32 and points at (16, 16).
    CursorImage image{SIDE * scale, SIDE * scale, SIDE / 2 * scale, SIDE / 2 * scale, {}};
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // Integer division finds the character a pixel belongs to: at scale 2, x = 6 and x = 7
            // both read column 3.
            const char c = drawing[y / scale][x / scale];
            std::uint8_t* pixel = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            const std::uint8_t grey = c == '#' ? 0 : 255;
            pixel[0] = pixel[1] = pixel[2] = grey;
            pixel[3] = c == ' ' ? 0 : 255;
        }
    }
    return image;
}

}  // namespace

CursorImage grab_cursor_image(std::uint32_t scale) {
    return rasterize(OPEN_HAND, scale);
}

CursorImage grabbing_cursor_image(std::uint32_t scale) {
    return rasterize(CLOSED_HAND, scale);
}

}  // namespace vyk
