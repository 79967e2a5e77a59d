/*
 * Turns the draw data of the last ImGui::Render back into facts a test can compare. Draw commands
 * are sorted by texture: those of the font atlas hold both text and plain shapes, told apart by
 * texture coordinates, and the others hold images. Colours and bounds come from single vertices,
 * text from glyph quads matched against the atlas, and images from their quads. Nothing is kept
 * between calls, so a result describes the frame rendered last, and clip rectangles are not taken
 * into account.
 */
#include "support/draw_lists.h"

#include "support/recording_backend.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace vyk {

namespace {

Rgba8 straight(ImU32 color) {
    return {static_cast<std::uint8_t>(color >> IM_COL32_R_SHIFT),
            static_cast<std::uint8_t>(color >> IM_COL32_G_SHIFT),
            static_cast<std::uint8_t>(color >> IM_COL32_B_SHIFT),
            static_cast<std::uint8_t>(color >> IM_COL32_A_SHIFT)};
}

// Keeps the order of first appearance; the linear search is enough for the few colours of a
// rectangle.
void add_distinct(std::vector<Rgba8>& colors, Rgba8 color) {
    if (!contains(colors, color)) colors.push_back(color);
}

// Every vertex of the frame with the texture its command draws from.
void for_each_vertex(const std::function<void(const ImDrawVert&, ImTextureID)>& visit) {
    const ImDrawData* data = ImGui::GetDrawData();
    // There is no draw data before the first Render, so nothing is visited then.
    if (!data) return;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // Indices count from the command's own VtxOffset, which is not zero once a list
                // outgrows 16-bit indices. Vertices shared by triangles are visited once per
                // index: a quad has six visits for its four corners.
                const ImDrawVert& vertex = list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i] +
                                                           static_cast<int>(cmd.VtxOffset)];
                visit(vertex, cmd.TextureId);
            }
        }
    }
}

bool is_font_texture(ImTextureID texture) {
    return texture == ImGui::GetIO().Fonts->TexID;
}

// ImGui gives untextured shapes the coordinates of one white atlas pixel. They are copied
// unchanged into the vertices, so an exact float comparison works.
bool is_white_pixel(const ImDrawVert& vertex) {
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    return vertex.uv.x == white.x && vertex.uv.y == white.y;
}

}  // namespace

// Alpha itself stays as it is. A channel of 200 at alpha 128 becomes 200 * 128 / 255 = 100.4,
// rounded to 100.
Rgba8 premultiplied_vertex_color(ImU32 color) {
    const Rgba8 c = straight(color);
    auto times_alpha = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::lround(v * c.a / 255.0));
    };
    return {times_alpha(c.r), times_alpha(c.g), times_alpha(c.b), c.a};
}

bool contains(const std::vector<Rgba8>& colors, Rgba8 color) {
    for (const Rgba8& c : colors)
        if (c == color) return true;
    return false;
}

// ImRect::Contains includes the top and left edges but not the bottom and right ones. A fill that
// covers `rect` with all its corners outside is not found. Anti-aliased edges add vertices of
// alpha 0, which show up here as an all-zero colour.
std::vector<Rgba8> colors_inside(const ImRect& rect) {
    std::vector<Rgba8> colors;
    for_each_vertex([&](const ImDrawVert& vertex, ImTextureID texture) {
        if (is_font_texture(texture) && is_white_pixel(vertex) && rect.Contains(vertex.pos))
            add_distinct(colors, premultiplied_vertex_color(vertex.col));
    });
    return colors;
}

std::vector<Rgba8> image_colors_inside(const ImRect& rect) {
    std::vector<Rgba8> colors;
    for_each_vertex([&](const ImDrawVert& vertex, ImTextureID texture) {
        if (!is_font_texture(texture) && rect.Contains(vertex.pos))
            add_distinct(colors, straight(vertex.col));
    });
    return colors;
}

namespace {

struct Glyph {
    std::string utf8;
    ImRect rect;
};

// The glyphs of each draw command of the font atlas, in drawing order.
std::vector<std::vector<Glyph>> drawn_glyph_runs() {
    // A glyph's quad starts at its top-left texture corner; spaces have no quad.
    std::map<std::pair<float, float>, const ImFontGlyph*> glyphs;
    // Top-left texture coordinates identify a glyph across all loaded fonts; if two glyphs share
    // them, emplace keeps the first. The pointers hold as long as the atlas is not rebuilt.
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible) glyphs.emplace(std::pair(glyph.U0, glyph.V0), &glyph);
    }
    std::vector<std::vector<Glyph>> runs;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (!is_font_texture(cmd.TextureId)) continue;
            std::vector<Glyph> run;
            // A glyph's quad is two triangles; the first runs from its top-left corner over the
            // top-right one to the bottom-right one. Every shape is made of whole triangles.
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                // A triangle that is no glyph moves the loop on by 3 indices, a glyph by 6. Text
                // that follows a shape in the same command is therefore still found at the right
                // triangle.
                const unsigned first = cmd.IdxOffset + i;
                const ImDrawVert& a = list->VtxBuffer[list->IdxBuffer[first] + cmd.VtxOffset];
                const ImDrawVert& c = list->VtxBuffer[list->IdxBuffer[first + 2] + cmd.VtxOffset];
                auto found = glyphs.find(std::pair(a.uv.x, a.uv.y));
                // The opposite corner has to match as well, so a triangle that merely starts at a
                // glyph's coordinates is not taken for text.
                if (found == glyphs.end() || found->second->U1 != c.uv.x ||
                    found->second->V1 != c.uv.y)
                    continue;
                // Four bytes for the longest UTF-8 sequence and one for the terminator.
                char utf8[5];
                run.push_back(
                    {ImTextCharToUtf8(utf8, found->second->Codepoint), ImRect(a.pos, c.pos)});
                i += 3;  // the quad's second triangle
            }
            if (!run.empty()) runs.push_back(std::move(run));
        }
    }
    return runs;
}

std::string without_spaces(std::string_view text) {
    std::string result;
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

}  // namespace

std::vector<std::string> drawn_texts() {
    std::vector<std::string> texts;
    for (const auto& run : drawn_glyph_runs()) {
        std::string text;
        for (const Glyph& glyph : run)
            text += glyph.utf8;
        texts.push_back(text);
    }
    return texts;
}

// Searches one run at a time, so text split over two draw commands is not found. The result is
// empty if `wanted` is empty or holds nothing but spaces.
std::optional<ImRect> text_rect(std::string_view wanted) {
    const std::string target = without_spaces(wanted);
    for (const auto& run : drawn_glyph_runs()) {
        std::string text;
        std::vector<std::size_t> glyph_of_byte;
        for (std::size_t g = 0; g < run.size(); ++g) {
            text += run[g].utf8;
            // Gives the bytes just added the index of their glyph, since find answers in bytes: a
            // two-byte letter followed by a one-byte letter yields {0, 0, 1}.
            glyph_of_byte.resize(text.size(), g);
        }
        const std::size_t at = text.find(target);
        if (at == std::string::npos || target.empty()) continue;
        ImRect rect = run[glyph_of_byte[at]].rect;
        // From the glyph of the first matching byte to the glyph of the last one, both included.
        for (std::size_t g = glyph_of_byte[at]; g <= glyph_of_byte[at + target.size() - 1]; ++g)
            rect.Add(run[g].rect);
        return rect;
    }
    return std::nullopt;
}

int image_count() {
    return static_cast<int>(drawn_images().size());
}

std::vector<DrawnImage> drawn_images() {
    std::vector<DrawnImage> images;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Has to come before the cast below: the atlas id is no RecordedTexture, while the
            // other ids are taken to point to one.
            if (is_font_texture(cmd.TextureId) || !cmd.TextureId) continue;
            const auto* texture = static_cast<const RecordedTexture*>(cmd.TextureId);
            // Every image is one quad of six indices from its top-left to its bottom-right.
            for (unsigned i = 0; i + 5 < cmd.ElemCount; i += 6) {
                const ImDrawVert& a =
                    list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset];
                const ImDrawVert& c =
                    list->VtxBuffer[list->IdxBuffer[cmd.IdxOffset + i + 2] + cmd.VtxOffset];
                images.push_back({texture->name(), ImRect(a.pos, c.pos), straight(a.col)});
            }
        }
    }
    return images;
}

// Vertices outside `within` do not widen the box, so a shape that is partly outside gives the
// bounds of its inner vertices. The transparent fringe of anti-aliased edges has another colour
// and is left out unless `color` is all zero.
std::optional<ImRect> shape_bounds(Rgba8 color, const ImRect& within) {
    std::optional<ImRect> bounds;
    for_each_vertex([&](const ImDrawVert& vertex, ImTextureID texture) {
        if (!is_font_texture(texture) || !is_white_pixel(vertex) || !within.Contains(vertex.pos) ||
            premultiplied_vertex_color(vertex.col) != color)
            return;
        if (bounds) {
            bounds->Add(vertex.pos);
        } else {
            // Starting at the first vertex, not at an empty rectangle, keeps the origin out of the
            // box.
            bounds = ImRect(vertex.pos, vertex.pos);
        }
    });
    return bounds;
}

}  // namespace vyk
