/*
 * Gives the built-in icons compile-time indices, numbered from 0 to 27 without a gap or a
 * duplicate.
 */
#pragma once
// The numbers of the built-in icons by what they stand for.

#include <cstddef>

namespace vyk::icons {

// A number ties a name to one picture, so renumbering a constant changes the icon of every button
// that uses it. The order is no grouping by topic; a further icon can take 28 without moving the
// others.
inline constexpr std::size_t SCAN = 0;
inline constexpr std::size_t SAVE_PDF = 1;
inline constexpr std::size_t ROTATE_LEFT = 2;
inline constexpr std::size_t ROTATE_RIGHT = 3;
inline constexpr std::size_t WASTE_BIN = 4;  // deleting pages, removing annotations
inline constexpr std::size_t MOVE_UP = 5;
inline constexpr std::size_t MOVE_DOWN = 6;
inline constexpr std::size_t SEARCH_AGAIN = 7;
inline constexpr std::size_t SETTINGS = 8;
inline constexpr std::size_t ZOOM_IN = 9;
inline constexpr std::size_t ZOOM_OUT = 10;
inline constexpr std::size_t FIT_PAGE = 11;
inline constexpr std::size_t THEME = 12;
inline constexpr std::size_t LANGUAGE = 13;
inline constexpr std::size_t DETAILS = 14;
inline constexpr std::size_t ANNOTATE = 15;
// The tool icons form no single range: 16 to 22 are here, TOOL_REDACT is 25, with UNDO and
// ADD_PICTURES in between.
inline constexpr std::size_t TOOL_VIEW = 16;
inline constexpr std::size_t TOOL_PEN = 17;
inline constexpr std::size_t TOOL_HIGHLIGHTER = 18;
inline constexpr std::size_t TOOL_ARROW = 19;
inline constexpr std::size_t TOOL_RECTANGLE = 20;
inline constexpr std::size_t TOOL_ELLIPSE = 21;
inline constexpr std::size_t TOOL_TEXT = 22;
inline constexpr std::size_t UNDO = 23;
inline constexpr std::size_t ADD_PICTURES = 24;
inline constexpr std::size_t TOOL_REDACT = 25;
inline constexpr std::size_t STRAIGHTEN = 26;
inline constexpr std::size_t PASSWORD = 27;

}  // namespace vyk::icons
