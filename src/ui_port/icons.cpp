#include "ui_port/icons.h"

#include <cstdint>
#include <string_view>

namespace vyk {

// The drawings of assets/icons/icon_NN.svg, embedded by the build.
#define VYK_EMBEDDED_ICON(nn)                  \
    extern const std::uint8_t svg_icon_##nn[]; \
    extern const std::size_t svg_icon_##nn##_size;
VYK_EMBEDDED_ICON(00)
VYK_EMBEDDED_ICON(01)
VYK_EMBEDDED_ICON(02)
VYK_EMBEDDED_ICON(03)
VYK_EMBEDDED_ICON(04)
VYK_EMBEDDED_ICON(05)
VYK_EMBEDDED_ICON(06)
VYK_EMBEDDED_ICON(07)
VYK_EMBEDDED_ICON(08)
VYK_EMBEDDED_ICON(09)
VYK_EMBEDDED_ICON(10)
VYK_EMBEDDED_ICON(11)
VYK_EMBEDDED_ICON(12)
VYK_EMBEDDED_ICON(13)
VYK_EMBEDDED_ICON(14)
VYK_EMBEDDED_ICON(15)
VYK_EMBEDDED_ICON(16)
VYK_EMBEDDED_ICON(17)
VYK_EMBEDDED_ICON(18)
VYK_EMBEDDED_ICON(19)
VYK_EMBEDDED_ICON(20)
VYK_EMBEDDED_ICON(21)
VYK_EMBEDDED_ICON(22)
VYK_EMBEDDED_ICON(23)
VYK_EMBEDDED_ICON(25)
VYK_EMBEDDED_ICON(26)
VYK_EMBEDDED_ICON(27)
#undef VYK_EMBEDDED_ICON

namespace {

std::string_view text_of(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

#define VYK_ICON_TEXT(nn) text_of(svg_icon_##nn, svg_icon_##nn##_size)

// Drawing n of the set; "add pictures" (24) shows the drawing of "zoom in" (9).
std::array<std::string_view, ICON_COUNT> icon_drawings() {
    return {VYK_ICON_TEXT(00), VYK_ICON_TEXT(01), VYK_ICON_TEXT(02), VYK_ICON_TEXT(03),
            VYK_ICON_TEXT(04), VYK_ICON_TEXT(05), VYK_ICON_TEXT(06), VYK_ICON_TEXT(07),
            VYK_ICON_TEXT(08), VYK_ICON_TEXT(09), VYK_ICON_TEXT(10), VYK_ICON_TEXT(11),
            VYK_ICON_TEXT(12), VYK_ICON_TEXT(13), VYK_ICON_TEXT(14), VYK_ICON_TEXT(15),
            VYK_ICON_TEXT(16), VYK_ICON_TEXT(17), VYK_ICON_TEXT(18), VYK_ICON_TEXT(19),
            VYK_ICON_TEXT(20), VYK_ICON_TEXT(21), VYK_ICON_TEXT(22), VYK_ICON_TEXT(23),
            VYK_ICON_TEXT(09), VYK_ICON_TEXT(25), VYK_ICON_TEXT(26), VYK_ICON_TEXT(27)};
}

#undef VYK_ICON_TEXT

// The drawings set no colour of their own, so a fill on the root reaches every shape.
std::string with_white_fill(std::string_view svg) {
    constexpr std::string_view ROOT = "<svg ";
    constexpr std::string_view WHITE_ROOT = "<svg fill=\"#ffffff\" ";
    std::string text(svg);
    if (const std::size_t at = text.find(ROOT); at != std::string::npos) {
        text.replace(at, ROOT.size(), WHITE_ROOT);
    }
    return text;
}

}  // namespace

WhiteIcons build_white_icons() {
    const auto drawings = icon_drawings();
    WhiteIcons white;
    for (std::size_t n = 0; n < ICON_COUNT; ++n) {
        white[n] = std::make_shared<const std::string>(with_white_fill(drawings[n]));
    }
    return white;
}

IconImage icon_image(std::size_t n, Rgba8 tint) {
    // Built by the first caller; a second thread arriving meanwhile waits for it.
    static const WhiteIcons WHITE = build_white_icons();
    return IconImage{
        .resource_name = "bytes://icon" + std::to_string(n) + ".svg",
        .svg = WHITE.at(n),
        .width_pt = 16,
        .height_pt = 16,
        .tint = tint,
    };
}

}  // namespace vyk
