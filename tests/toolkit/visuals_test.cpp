// Fonts, styles, the theme choice and the SVG image cache, in a headless GUI context.

#include "toolkit/visuals.h"

#include <gtest/gtest.h>

#include "support/error_of.h"
#include "support/headless_ui.h"
#include "support/wine.h"
#include "toolkit/style.h"
#include "toolkit/svg_rasterizer.h"

namespace vyk {

namespace {

// Sets five colours and leaves the rest, sizes and paddings among them, at the defaults of
// ToolkitStyle, which the tests below count on.
ToolkitStyle light_settings() {
    ToolkitStyle style;
    style.inactive_outline = {205, 205, 205, 255};
    style.inactive_fill = {255, 255, 255, 255};
    style.selection_stroke = {10, 100, 220, 255};
    style.selection_fill = {214, 228, 248, 255};
    style.panel_fill = {246, 246, 247, 255};
    return style;
}

// Each of the five colours differs from its light counterpart, so a test that got the wrong style
// sees it in any one of them.
ToolkitStyle dark_settings() {
    ToolkitStyle style = light_settings();
    style.inactive_outline = {84, 84, 84, 255};
    style.inactive_fill = {58, 61, 68, 255};
    style.selection_stroke = {64, 140, 255, 255};
    style.selection_fill = {38, 62, 100, 255};
    style.panel_fill = {43, 45, 50, 255};
    return style;
}

// Compares the floats exactly. The expected bytes go through to_imvec4 first, so a style colour
// matches only if it has the very value that conversion gives.
bool same_color(const ImVec4& color, Rgba8 expected) {
    const ImVec4 wanted = to_imvec4(expected);
    return color.x == wanted.x && color.y == wanted.y && color.z == wanted.z && color.w == wanted.w;
}

TEST(Fonts, CoverEveryCharacterOfTheInterfaceInRegularAndBold) {
    HeadlessUi harness;
    // An empty frame, run so that the fonts can be read after it.
    harness.frame({});
    const LoadedFonts& fonts = current_visuals().fonts();
    EXPECT_FLOAT_EQ(fonts.body->FontSize, 14.5f);
    EXPECT_FLOAT_EQ(fonts.small->FontSize, 12.5f);
    EXPECT_FLOAT_EQ(fonts.bold->FontSize, 14.5f);
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts[0], fonts.body) << "the body font is the default one";
    const char32_t characters[] = U"AzÄÖÜäöüßéèêàçÉ«»„“”’–…›€\u202F\uFFFD";
    for (ImFont* font : {fonts.body, fonts.small, fonts.bold}) {
        // The view is made from a pointer and ends before the closing zero, so the terminator is
        // not looked up as a character.
        for (char32_t c : std::u32string_view(characters)) {
            // The plain FindGlyph would return the fallback glyph for a missing character and so
            // hide the gap; this one returns null.
            EXPECT_NE(font->FindGlyphNoFallback(ImWchar(c)), nullptr)
                << "U+" << std::hex << unsigned(c);
        }
        // The replacement character is also in the list above, so the fallback is known to have a
        // glyph of its own.
        EXPECT_EQ(font->FallbackChar, 0xFFFD);
    }
    EXPECT_NE(small_font(), bold_font());
}

TEST(Style, TheStyleTableInTheGuiLibrary) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ToolkitStyle settings = dark ? dark_settings() : light_settings();
        const ImGuiStyle style = imgui_style(settings, dark, 1.0f);
        // The numbers are those of the default sizes at scale 1, where a point is a pixel.
        EXPECT_FLOAT_EQ(style.FramePadding.x, 12);
        // With text of 14.5 the padding has to come to 6.75 above and below: 14.5 + 13.5 = 28.
        EXPECT_FLOAT_EQ(14.5f + 2 * style.FramePadding.y, 28)
            << "a framed widget is 28 points tall";
        EXPECT_FLOAT_EQ(style.FrameRounding, 6);
        EXPECT_FLOAT_EQ(style.FrameBorderSize, 1);
        EXPECT_TRUE(same_color(style.Colors[ImGuiCol_Border], settings.inactive_outline));
        EXPECT_TRUE(same_color(style.Colors[ImGuiCol_Button], settings.inactive_fill));
        EXPECT_TRUE(same_color(style.Colors[ImGuiCol_FrameBg], settings.inactive_fill));
        EXPECT_TRUE(same_color(style.Colors[ImGuiCol_Header], settings.selection_fill));
        EXPECT_TRUE(same_color(style.Colors[ImGuiCol_WindowBg], settings.panel_fill));
        EXPECT_EQ(style.Colors[ImGuiCol_PopupBg].w, 1.0f) << "menus are not see-through";
    }
    // Points become pixels of the content scale, the outline included.
    const ImGuiStyle scaled = imgui_style(light_settings(), false, 2.0f);
    EXPECT_FLOAT_EQ(scaled.FramePadding.x, 24);
    EXPECT_FLOAT_EQ(scaled.FrameRounding, 12);
    EXPECT_FLOAT_EQ(scaled.FrameBorderSize, 2);
}

TEST(Style, MinimumHeightLeavesALargerPaddingAlone) {
    ToolkitStyle settings = light_settings();
    // 14.5 + 2 × 9 = 32.5 is already above the minimum of 28, so the padding must come through
    // unchanged.
    settings.button_padding_y = 9;
    EXPECT_FLOAT_EQ(imgui_style(settings, false, 1.0f).FramePadding.y, 9);
}

TEST(Theme, PreferenceChoosesTheStyleAndSystemFollowsTheSystem) {
    struct Case {
        ThemePreference preference;
        bool system_dark;
        bool dark;
    };
    // System is tried with both states of the system. Light and Dark are each paired with the
    // opposite state, so a preference that merely followed the system would fail.
    const Case cases[] = {
        {ThemePreference::System, false, false},
        {ThemePreference::System, true, true},
        {ThemePreference::Light, true, false},
        {ThemePreference::Dark, false, true},
    };
    // Visuals is made directly here, without the harness, so the test provides the GUI context
    // whose style it reads back. Each Visuals ends with its pass of the loop, before the context
    // is destroyed.
    ImGuiContext* context = ImGui::CreateContext();
    for (const Case& c : cases) {
        Visuals visuals(1.0f, c.system_dark, {});
        visuals.set_styles(light_settings(), dark_settings());
        visuals.set_theme_preference(c.preference);
        visuals.begin_frame();
        EXPECT_EQ(visuals.dark(), c.dark);
        EXPECT_TRUE(same_color(ImGui::GetStyle().Colors[ImGuiCol_WindowBg],
                               (c.dark ? dark_settings() : light_settings()).panel_fill));
    }
    ImGui::DestroyContext(context);
}

TEST(Theme, FontsAreRebuiltOnlyWhenTheirSizesChange) {
    ImGuiContext* context = ImGui::CreateContext();
    {
        // The inner block ends the life of the Visuals while the context still exists.
        Visuals visuals(1.0f, false, {});
        EXPECT_TRUE(visuals.begin_frame());
        // Nothing changed since the frame before, so the result is false: no fonts were rebuilt.
        EXPECT_FALSE(visuals.begin_frame());
        ToolkitStyle larger = light_settings();
        larger.body_text_size = 16;
        // The larger text goes into both styles, so the result does not depend on which theme is
        // in use.
        visuals.set_styles(larger, larger);
        EXPECT_TRUE(visuals.begin_frame());
        EXPECT_FLOAT_EQ(visuals.fonts().body->FontSize, 16);
    }
    ImGui::DestroyContext(context);
}

// A white square from 4 to 12 in a drawing of 16 × 16, with nothing around it. The pixel checks
// below rely on this: (8, 8) is inside, (1, 1) outside.
const auto SQUARE = std::make_shared<const std::string>(
    R"(<svg fill="#ffffff" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="4" y="4" width="8" height="8"/></svg>)");

// The drawing is the same whatever the name, so two icons differ only in the name the cache goes
// by.
IconImage icon(const std::string& name) {
    return IconImage{name, SQUARE, 16, 16, {64, 140, 255, 255}};
}

TEST(SvgImages, RasterisedOncePerResourceNameAtTheShownSize) {
    SKIP_WITHOUT_SVG_RENDERER();
    HeadlessUi harness;
    // The loader has to be installed by the test; without one svg_texture returns null, as a later
    // test shows.
    harness.backend().install_svg_loader();
    ImTextureID first = nullptr, again = nullptr, other = nullptr;
    ImVec2 size;
    harness.frame([&] {
        ImGui::Begin("icons");
        first = svg_texture(icon("bytes://icon9.svg"));
        again = svg_texture(icon("bytes://icon9.svg"));
        other = svg_texture(icon("bytes://icon24.svg"));
        draw_icon(icon("bytes://icon9.svg"));
        // Read right after draw_icon, since it is the size of the last item.
        size = ImGui::GetItemRectSize();
        ImGui::End();
    });
    // Stops the test here on null, because the pointer is followed below.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other) << "one drawing under two names is cached twice";
    EXPECT_FLOAT_EQ(size.x, 16);
    EXPECT_FLOAT_EQ(size.y, 16);

    // With the harness's backend a texture id points to a RecordedTexture, which keeps the image,
    // so its pixels can be looked at.
    const auto& texture = *static_cast<RecordedTexture*>(first);
    EXPECT_EQ(texture.width(), 16u);
    EXPECT_EQ(texture.image().format, PixelFormat::Rgba8);
    // Four bytes a pixel and 16 pixels a row: (8, 8) starts at sample (8 × 16 + 8) × 4 = 544.
    const auto pixel = [&](int x, int y) { return &texture.image().samples[(y * 16 + x) * 4]; };
    EXPECT_EQ(pixel(8, 8)[0], 255);  // white inside, so the tint is exactly the colour drawn
    EXPECT_EQ(pixel(8, 8)[3], 255);
    EXPECT_EQ(pixel(1, 1)[3], 0);
}

TEST(ContentScale, AnotherScaleRebuildsStyleFontsAndIconsAtIt) {
    HeadlessUi harness;
    harness.backend().install_svg_loader();
    // Without a renderer the style and the fonts are still checked; only the icon widths are left
    // out at the end.
    const bool icons_drawn = svg_renderer_available();
    struct Seen {
        float padding = 0, font = 0;
        std::uint32_t icon_width = 0;  // 0 when the icon is not drawn
    };
    // Draws one frame and notes what is in force inside it, so the two calls compare the frames
    // before and after the change of scale.
    auto look = [&] {
        Seen seen;
        harness.frame([&] {
            seen.padding = ImGui::GetStyle().FramePadding.x;
            seen.font = current_visuals().fonts().body->FontSize;
            if (ImTextureID texture = svg_texture(icon("bytes://icon9.svg")))
                seen.icon_width = static_cast<RecordedTexture*>(texture)->width();
        });
        return seen;
    };
    const Seen before = look();
    current_visuals().set_content_scale(2.0f);
    const Seen after = look();
    EXPECT_FLOAT_EQ(after.padding, 2 * before.padding);
    EXPECT_FLOAT_EQ(after.font, 2 * before.font);
    if (!icons_drawn) return;
    EXPECT_EQ(before.icon_width, 16u);
    // 16 points at scale 2 are 32 pixels. The name is the same as before, so a cache that went by
    // the name alone would still give the texture of 16.
    EXPECT_EQ(after.icon_width, 32u);
}

TEST(SvgImages, NothingIsDrawnWithoutAnSvgLoader) {
    HeadlessUi harness;
    // Starts as something other than null, so the null expected below must have come from
    // svg_texture.
    ImTextureID texture = reinterpret_cast<ImTextureID>(1);
    ImVec2 size;
    harness.frame([&] {
        ImGui::Begin("icons");
        texture = svg_texture(icon("bytes://icon0.svg"));
        draw_icon(icon("bytes://icon0.svg"));
        size = ImGui::GetItemRectSize();
        ImGui::End();
    });
    EXPECT_EQ(texture, nullptr);
    EXPECT_FLOAT_EQ(size.x, 16) << "the layout keeps the icon's place";
}

TEST(SvgRasterizer, StraightColoursAspectRatioAndErrors) {
    SKIP_WITHOUT_SVG_RENDERER();
    // A half-transparent red square filling a wide drawing: cairo's premultiplied pixels come
    // back as straight RGBA, and the drawing is centred in the square with empty bands.
    auto result = rasterize_svg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)",
        20, 20);
    ASSERT_TRUE(result.has_value()) << error_of(result);
    const PageImage& image = result.value();
    // The drawing of 20 × 10 keeps its size in the square of 20, so it fills rows 5 to 14. Row 10
    // is inside it, rows 1 and 18 lie in the empty bands.
    const auto pixel = [&](int x, int y) { return &image.samples[(y * 20 + x) * 4]; };
    // Premultiplied red at half opacity would be about 128 here; straight colour keeps the full
    // 255 and leaves the half to alpha.
    EXPECT_EQ(pixel(10, 10)[0], 255);
    EXPECT_EQ(pixel(10, 10)[1], 0);
    EXPECT_NEAR(pixel(10, 10)[3], 128, 1);
    EXPECT_EQ(pixel(10, 1)[3], 0);
    EXPECT_EQ(pixel(10, 18)[3], 0);

    // An unfinished tag and plain text must both come back as errors, not as empty images.
    EXPECT_FALSE(rasterize_svg("<svg", 16, 16).has_value());
    EXPECT_FALSE(rasterize_svg("no drawing", 16, 16).has_value());
}

}  // namespace

}  // namespace vyk
