#include "ui/page_view.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "annot/ui/page_canvas.h"
#include "i18n/translate.h"
#include "i18n/utf8.h"
#include "main/theme_palette.h"
#include "main/zoom.h"
#include "raster/convert.h"
#include "raster/resize.h"
#include "toolkit/floating.h"
#include "toolkit/scale.h"
#include "toolkit/visuals.h"
#include "ui/busy_overlay.h"
#include "ui/kit/widgets.h"

namespace vyk {

namespace {

constexpr float TEXT_ENTRY_MARGIN_PT = 6.0f;
// The busy overlay's top-left corner, from the middle of the panel, in points.
constexpr float BUSY_OVERLAY_LEFT_PT = 130, BUSY_OVERLAY_UP_PT = 50;

// ---- the page ----------------------------------------------------------------------------------

const UiTexture& page_texture(Page& page, const UiContext& ui) {
    if (!page.view_texture && page.image) page.view_texture = make_page_texture(ui, *page.image);
    static const UiTexture none;
    return page.view_texture ? *page.view_texture : none;
}

// The area the canvas gets: the panel's, less a scroll bar along an axis the other one needs.
ImVec2 canvas_area(ImVec2 available, ImVec2 page_size) {
    const float margins = 2 * pt(PAGE_MARGIN_PT);
    const float bar = ImGui::GetStyle().ScrollbarSize;
    ImVec2 area = available;
    if (page_size.y + margins > available.y) area.x -= bar;
    if (page_size.x + margins > available.x) area.y -= bar;
    return ImVec2(std::max(area.x, 0.0f), std::max(area.y, 0.0f));
}

void show_page(App& app, const UiContext& ui, std::size_t index) {
    Page& page = app.pages[index];
    const UiTexture& texture = page_texture(page, ui);
    const PageSize size = page_size_points(page);
    app.page_size_pt = size;

    const ImVec2 available = ImGui::GetContentRegionAvail();
    const float scale = content_scale();
    app.fit_zoom = fit_factor(available.x / scale, available.y / scale, size);
    const float zoom = shown_factor(app.zoom, app.fit_zoom, size);
    const ImVec2 page_size(size[0] * zoom * scale, size[1] * zoom * scale);

    ImGui::BeginChild("##page_scroll",
                      ImVec2(std::max(available.x, 1.0f), std::max(available.y, 1.0f)), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    page_canvas(app, {canvas_area(available, page_size), page_size, PAGE_MARGIN_PT,
                      texture ? texture->id() : nullptr, index});
    ImGui::EndChild();
}

void add_text_annotation(App& app, const PendingText& entry) {
    const std::string text = trim_white_space(entry.text);
    if (text.empty() || app.current_page >= app.pages.size()) return;
    app.pages[app.current_page].annotations.push_back({AnnotationKind::Text,
                                                       {entry.anchor},
                                                       text,
                                                       TEXT_SIZES[app.thickness_index],
                                                       ANNOTATION_COLORS[app.color_index]});
    app.modified = true;
}

// Over the page at the entry's anchor; taken out of the App while it is shown.
void show_text_entry(App& app) {
    std::optional<PendingText> entry = std::exchange(app.pending_text, std::nullopt);
    if (!entry) return;
    bool keep_open = true, commit = false;
    const auto [min_x, min_y, max_x, max_y] = app.page_rect;
    begin_foreground_area("##text_entry_area", ImVec2(min_x + entry->anchor.x * (max_x - min_x),
                                                      min_y + entry->anchor.y * (max_y - min_y)));
    const PopupFrame frame = begin_popup_frame(TEXT_ENTRY_MARGIN_PT, popup_rounding_pt());
    text_entry(*entry, keep_open, commit);
    end_popup_frame(frame);
    end_foreground_area();
    if (commit) add_text_annotation(app, *entry);
    if (keep_open) app.pending_text = std::move(entry);
}

// ---- the empty view ----------------------------------------------------------------------------

// The accent at a share of its strength: every channel times the share, plus 0.5, truncated,
// with the alpha of that share.
ImU32 accent_share(float share, int alpha) {
    const Rgba8 accent = theme_colors().accent;
    auto part = [share](std::uint8_t c) { return std::uint8_t(float(c) * share + 0.5f); };
    return im_color_from_premultiplied(
        {part(accent.r), part(accent.g), part(accent.b), std::uint8_t(alpha)});
}

void centred_text(ImDrawList& draw, std::string_view key, ImVec2 centre, float size_pt,
                  ImU32 text_color) {
    const std::string text(translate(key));
    const float size = pt(size_pt);
    ImFont* font = text_font_for(size);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    draw.AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), text_color,
                 text.c_str());
}

// The illustration reaches 141 points above its anchor (the page's shadow) and ends a point
// below it; the heading and the help lines take from 18 to 90 points below it.
constexpr float ILLUSTRATION_ABOVE_PT = 141, TEXTS_TOP_PT = 18, TEXTS_BOTTOM_PT = 90;
constexpr float EMPTY_VIEW_GAP_PT = 8;
// Smaller than this share of its size, the illustration is left out.
constexpr float MIN_ILLUSTRATION_SCALE = 0.35f;

// Where the empty view goes in a panel of the given top and height (pixels): the illustration at
// `scale` of its size above `anchor`, the texts at their own size below it. With room, the
// anchor is the panel's centre; in a short panel the view moves down, then the illustration
// shrinks and at last is left out, so that the texts stay whole and readable.
struct EmptyViewLayout {
    float anchor = 0, scale = 1;
    bool illustration = true;
};

EmptyViewLayout empty_view_layout(float top, float height) {
    const float gap = pt(EMPTY_VIEW_GAP_PT), middle = top + height / 2;
    EmptyViewLayout layout;
    layout.scale = std::clamp((height - 2 * gap - pt(TEXTS_BOTTOM_PT)) / pt(ILLUSTRATION_ABOVE_PT),
                              0.0f, 1.0f);
    layout.illustration = layout.scale >= MIN_ILLUSTRATION_SCALE;
    if (!layout.illustration) {
        layout.anchor = middle - pt(TEXTS_TOP_PT + TEXTS_BOTTOM_PT) / 2;  // the texts centred
        return layout;
    }
    const float highest = top + gap + pt(ILLUSTRATION_ABOVE_PT) * layout.scale;
    const float lowest = top + height - gap - pt(TEXTS_BOTTOM_PT);
    layout.anchor = std::max(std::min(middle, lowest), highest);
    return layout;
}

// A page under the scanner's light, drawn at the given scale with its shadow's foot at (cx, y).
void draw_illustration(ImDrawList& draw, float cx, float y, float scale) {
    auto at = [scale](float points) { return pt(points) * scale; };
    const float py = y - at(70);
    const float left = cx - at(52), right = cx + at(52), top = y - at(137), bottom = y - at(3);
    auto box = [&](float x0, float y0, float x1, float y1, float r, ImU32 fill) {
        draw.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), fill, at(r));
    };
    box(left - at(1), top + at(2), right + at(1), bottom + at(4), 4,
        im_color_from_premultiplied({0, 0, 0, 35}));
    box(left, top, right, bottom, 4, IM_COL32(255, 255, 255, 255));
    struct Line {
        float t, width;
    };
    for (Line line : {Line{26, 74}, {41, 74}, {56, 46}, {71, 74}, {86, 74}, {101, 46}}) {
        box(left + at(15), top + at(line.t), left + at(15 + line.width), top + at(line.t + 5), 2,
            IM_COL32(212, 212, 212, 255));
    }
    box(left + at(15), top + at(12), left + at(45), top + at(19), 2,
        im_color(theme_colors().accent));
    box(cx - at(74), py + at(5), cx + at(74), py + at(31), 8, accent_share(0.15f, 38));
    box(cx - at(66), py + at(13), cx + at(66), py + at(23), 5, accent_share(0.75f, 191));
}

// A page under the scanner's light, and what to do first.
void empty_view() {
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const float cx = pos.x + size.x / 2;
    const EmptyViewLayout layout = empty_view_layout(pos.y, size.y);
    const float cy = layout.anchor;
    if (layout.illustration) draw_illustration(draw, cx, cy, layout.scale);

    const ThemeColors& palette = theme_colors();
    const ImU32 heading = im_color(palette.heading_text);
    const ImU32 muted = im_color(palette.muted_text);
    centred_text(draw, "Noch keine Seiten", ImVec2(cx, cy + pt(28)), 20, heading);
    centred_text(draw, "Dokument einlegen und oben auf „Scannen“ klicken.", ImVec2(cx, cy + pt(58)),
                 14, muted);
    centred_text(draw, "Weitere Seiten nacheinander scannen – gesichert wird alles als ein PDF.",
                 ImVec2(cx, cy + pt(80)), 14, muted);
}

// ---- the busy overlay --------------------------------------------------------------------------

void show_busy_overlay(App& app) {
    if (!app.scanning && !app.saving && app.straighten_pending == 0) return;
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    begin_foreground_area("##busy_overlay_area",
                          ImVec2(pos.x + size.x / 2 - pt(BUSY_OVERLAY_LEFT_PT),
                                 pos.y + size.y / 2 - pt(BUSY_OVERLAY_UP_PT)));
    const PopupFrame frame = begin_popup_frame(BUSY_OVERLAY_MARGIN_PT, BUSY_OVERLAY_ROUNDING_PT);
    busy_overlay(app.ocr, app.scanning, app.cancel_flag, app.saving);
    end_popup_frame(frame);
    end_foreground_area();
}

}  // namespace

TextureSize page_texture_size(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t longest = std::max(width, height);
    if (longest <= MAX_PAGE_TEXTURE_SIDE) return {width, height};
    const float s = float(MAX_PAGE_TEXTURE_SIDE) / float(longest);
    return {std::max<std::uint32_t>(1, std::uint32_t(float(width) * s)),
            std::max<std::uint32_t>(1, std::uint32_t(float(height) * s))};
}

UiTexture make_page_texture(const UiContext& ui, const PageImage& image) {
    if (image.width == 0 || image.height == 0) return nullptr;
    const TextureSize size = page_texture_size(image.width, image.height);
    const bool resize = size != TextureSize{image.width, image.height};
    // An 8-bit RGB image of its own size goes up as it is, without a copy.
    if (!resize && image.format == PixelFormat::Rgb8) return ui.load_texture("page", image);
    if (!resize) return ui.load_texture("page", to_rgb8(image));
    // Shrunk first where the resize can read the format, so fewer pixels are converted.
    const bool resizable = image.format == PixelFormat::Gray8 ||
                           image.format == PixelFormat::Rgb8 || image.format == PixelFormat::Rgba8;
    PageImage small = resizable ? resize_triangle(image, size.width, size.height)
                                : resize_triangle(to_rgb8(image), size.width, size.height);
    if (small.format != PixelFormat::Rgb8) small = to_rgb8(small);
    return ui.load_texture("page", small);
}

void page_view_panel(App& app, const UiContext& ui) {
    if (app.pages.empty()) {
        empty_view();
    } else {
        show_page(app, ui, std::min(app.current_page, app.pages.size() - 1));
        show_text_entry(app);
    }
    show_busy_overlay(app);
}

}  // namespace vyk
