#pragma once
// The interface's fonts: DejaVu Sans regular and bold, built into the program and rasterised by
// FreeType at the text sizes of the style, in pixels of the window's content scale.

#include <imgui.h>

#include <array>
#include <cstdint>

namespace vyk {

struct FontSizes {
    float body_pt = 14.5f;  // body and button text
    float small_pt = 12.5f;
    bool operator==(const FontSizes&) const = default;
};

// Pixel sizes at which texts drawn at a size of their own (annotation texts, which follow the
// zoom, and the headings of the empty view) are rasterised, about a factor of √2 apart: such a
// text is drawn from the nearest larger one, so it is shrunk a little at most and stays sharp
// at any zoom up to the largest; beyond that it is enlarged from the largest. All of them
// together take the atlas fifteen times as long to build as the interface's own fonts, so only
// the sizes asked for so far are built.
inline constexpr std::array<float, 9> TEXT_LADDER_PIXELS = {9, 12, 17, 24, 34, 48, 68, 96, 136};

// One bit per entry of TEXT_LADDER_PIXELS.
using LadderSet = std::uint32_t;

// The entry of the ladder for a text of `pixels`: the smallest at least that large, else the
// largest.
std::size_t ladder_step(float pixels);

struct LoadedFonts {
    ImFont* body = nullptr;  // the atlas's first font, so the default one
    ImFont* small = nullptr;
    ImFont* bold = nullptr;
    // Regular, by TEXT_LADDER_PIXELS; null for the sizes not built.
    std::array<ImFont*, TEXT_LADDER_PIXELS.size()> ladder{};
};

// Refills the current GUI context's font atlas and builds it. Uploading the atlas is left to
// whoever renders it.
LoadedFonts load_fonts(FontSizes sizes, float content_scale, LadderSet ladder = 0);

// The built font to draw a text of `pixels` from: its ladder entry, else the nearest larger
// built one, else the largest built one, else the body font.
ImFont* ladder_font(const LoadedFonts& fonts, float pixels);

}  // namespace vyk
