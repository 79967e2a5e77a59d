#pragma once
// The interface's fonts: DejaVu Sans regular and bold, built into the program and rasterised by
// FreeType at the text sizes of the style, in pixels of the window's content scale.

#include <imgui.h>

#include <array>

namespace vyk {

struct FontSizes {
    float body_pt = 14.5f;  // body and button text
    float small_pt = 12.5f;
    bool operator==(const FontSizes&) const = default;
};

// Pixel sizes at which the text of annotations is rasterised as well, about a factor of √2
// apart: a text is drawn from the nearest larger one, so it is shrunk a little at most and
// stays sharp at any zoom up to the largest; beyond that it is enlarged from the largest.
inline constexpr std::array<float, 9> TEXT_LADDER_PIXELS = {9, 12, 17, 24, 34, 48, 68, 96, 136};

struct LoadedFonts {
    ImFont* body = nullptr;  // the atlas's first font, so the default one
    ImFont* small = nullptr;
    ImFont* bold = nullptr;
    std::array<ImFont*, TEXT_LADDER_PIXELS.size()> ladder{};  // regular, by TEXT_LADDER_PIXELS
};

// The font of the ladder to draw a text of `pixels` from: the smallest at least that large,
// else the largest.
ImFont* ladder_font(const LoadedFonts& fonts, float pixels);

// Refills the current GUI context's font atlas and builds it. Uploading the atlas is left to
// whoever renders it.
LoadedFonts load_fonts(FontSizes sizes, float content_scale);

}  // namespace vyk
