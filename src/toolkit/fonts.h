#pragma once
// The interface's fonts: DejaVu Sans regular and bold, built into the program and rasterised by
// FreeType at the text sizes of the style, in pixels of the window's content scale.

#include <imgui.h>

namespace vyk {

struct FontSizes {
    float body_pt = 14.5f;  // body and button text
    float small_pt = 12.5f;
    bool operator==(const FontSizes&) const = default;
};

struct LoadedFonts {
    ImFont* body = nullptr;  // the atlas's first font, so the default one
    ImFont* small = nullptr;
    ImFont* bold = nullptr;
};

// Refills the current GUI context's font atlas and builds it. Uploading the atlas is left to
// whoever renders it.
LoadedFonts load_fonts(FontSizes sizes, float content_scale);

}  // namespace vyk
