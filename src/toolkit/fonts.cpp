#include "toolkit/fonts.h"

#include <imgui_freetype.h>

#include <cstddef>
#include <cstdint>

namespace vyk {

extern const std::uint8_t font_dejavu_sans[];
extern const std::size_t font_dejavu_sans_size;
extern const std::uint8_t font_dejavu_sans_bold[];
extern const std::size_t font_dejavu_sans_bold_size;

namespace {

// Every character of the interface's texts in German, English and French: Latin-1 (with « » and
// the accented letters), the general punctuation block („ “ ” ’ – … › and the narrow no-break
// space), the euro sign, and U+FFFD, which stands in for any character a text brings that the
// font lacks.
constexpr ImWchar GLYPH_RANGES[] = {
    0x0020, 0x00FF, 0x2000, 0x206F, 0x20AC, 0x20AC, 0xFFFD, 0xFFFD, 0,
};

ImFont* add_font(const std::uint8_t* data, std::size_t size, float pixels) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes are the program's own constant data
    // ImGui takes a mutable pointer but never writes to font data it does not own.
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(data), int(size),
                                                      pixels, &config, GLYPH_RANGES);
}

}  // namespace

LoadedFonts load_fonts(FontSizes sizes, float content_scale, LadderSet ladder) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    const float body = sizes.body_pt * content_scale;
    LoadedFonts fonts;
    fonts.body = add_font(font_dejavu_sans, font_dejavu_sans_size, body);
    fonts.small = add_font(font_dejavu_sans, font_dejavu_sans_size, sizes.small_pt * content_scale);
    fonts.bold = add_font(font_dejavu_sans_bold, font_dejavu_sans_bold_size, body);
    // In pixels already: annotation texts are sized by the page on screen, not by the style.
    for (std::size_t i = 0; i < TEXT_LADDER_PIXELS.size(); ++i) {
        if (ladder & (LadderSet(1) << i)) {
            fonts.ladder[i] =
                add_font(font_dejavu_sans, font_dejavu_sans_size, TEXT_LADDER_PIXELS[i]);
        }
    }
    atlas->Build();
    return fonts;
}

std::size_t ladder_step(float pixels) {
    for (std::size_t i = 0; i < TEXT_LADDER_PIXELS.size(); ++i) {
        if (TEXT_LADDER_PIXELS[i] >= pixels) return i;
    }
    return TEXT_LADDER_PIXELS.size() - 1;
}

ImFont* ladder_font(const LoadedFonts& fonts, float pixels) {
    for (std::size_t i = ladder_step(pixels); i < fonts.ladder.size(); ++i) {
        if (fonts.ladder[i] != nullptr) return fonts.ladder[i];
    }
    for (std::size_t i = fonts.ladder.size(); i-- > 0;) {
        if (fonts.ladder[i] != nullptr) return fonts.ladder[i];
    }
    return fonts.body;
}

}  // namespace vyk
