#include "pdf/content_stream.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "i18n/utf8.h"
#include "pdf/corners.h"

namespace vyk {

namespace {
struct PageSize {
    float width;
    float height;
};

struct PdfPoint {
    float x;
    float y;
};

// Normalised page coordinates (y downwards) to PDF user space (origin bottom-left, points).
PdfPoint to_pdf(Point p, PageSize page) {
    return {p.x * page.width, (1 - p.y) * page.height};
}

// Page-normalised numbers further than this from the page are damage, not drawing: what holds
// one (or a number that is not finite) is left out, so that every number of the stream is a
// finite one of the page's scale.
constexpr float PLACEABLE_LIMIT = 16;

bool placeable(float value) {
    return std::isfinite(value) && std::abs(value) <= PLACEABLE_LIMIT;
}

bool placeable(const OcrWord& word) {
    return placeable(word.x) && placeable(word.y) && placeable(word.w) && placeable(word.h);
}

bool placeable(const Annotation& a) {
    return placeable(a.width) && std::all_of(a.points.begin(), a.points.end(), [](Point p) {
               return placeable(p.x) && placeable(p.y);
           });
}

struct Colour {
    float r, g, b;
};

Colour colour_of(const Annotation& annotation) {
    return {annotation.color.r / 255.0f, annotation.color.g / 255.0f, annotation.color.b / 255.0f};
}

void append_literal(Bytes& out, std::string_view text) {
    out.push_back('(');
    Bytes encoded = encode_pdf_text(text);
    out.insert(out.end(), encoded.begin(), encoded.end());
    out.push_back(')');
}

// Invisible glyphs (render mode 3) stretched over the word's box, so the page can be searched
// and its text selected over the image.
void append_word(Bytes& out, const OcrWord& word, PageSize page) {
    float size = std::max((page.height * word.h) * 0.8f, 1.0f);
    float estimate = estimate_text_width(word.text);
    if (estimate * size <= 0) return;
    float scale =
        std::min(400.0f, std::max(10.0f, (word.w * page.width) / (estimate * size) * 100));
    float x = word.x * page.width;
    float y = ((1 - word.y) + word.h * -0.82f) * page.height;  // baseline below the box top
    append_format(out, "q BT 3 Tr /F1 {:.2} Tf {:.1} Tz {:.2} {:.2} Td ", {size, scale, x, y});
    append_literal(out, word.text);
    append_text(out, " Tj ET Q\n");
}

void append_stroke(Bytes& out, const Annotation& a, PageSize page) {
    if (a.points.empty()) return;
    Colour c = colour_of(a);
    std::string_view state = a.kind == AnnotationKind::Highlighter ? "/GSh gs " : "";
    append_format(out, "q {}{:.3} {:.3} {:.3} RG {:.2} w 1 J 1 j\n",
                  {state, c.r, c.g, c.b, a.width * page.width});
    PdfPoint first = to_pdf(a.points[0], page);
    append_format(out, "{:.2} {:.2} m\n", {first.x, first.y});
    // A single point gets a line to itself, which the round cap draws as a dot.
    for (std::size_t i = a.points.size() == 1 ? 0 : 1; i < a.points.size(); ++i) {
        PdfPoint p = to_pdf(a.points[i], page);
        append_format(out, "{:.2} {:.2} l\n", {p.x, p.y});
    }
    append_text(out, "S Q\n");
}

// A shaft from the first point to the tip and a head of two open strokes, 0.45 radians to
// either side of it. Directions are taken in page-width units so the head keeps its angle on
// pages that are not square.
void append_arrow(Bytes& out, const Annotation& a, PageSize page) {
    if (a.points.size() < 2) return;
    Colour colour = colour_of(a);
    auto [x0, y0] = a.points[0];
    auto [x1, y1] = a.points[1];
    float ratio = page.height / page.width;
    float dx = x1 - x0;
    float dy = (y1 - y0) * ratio;
    float len = std::max(std::sqrt(dx * dx + dy * dy), 0.000001f);
    float head = std::min(a.width * 6 + 0.012f, len * 0.6f);
    float ux = dx / len, uy = dy / len;
    constexpr float c = 0.90044713f;  // cos 0.45
    constexpr float s = 0.43496552f;  // sin 0.45
    PdfPoint wing1 = {(x1 - head * (ux * c - uy * s)) * page.width,
                      (1 - y1 + head * (ux * s + uy * c) / ratio) * page.height};
    PdfPoint wing2 = {(x1 - head * (ux * c + uy * s)) * page.width,
                      (1 - y1 + head * (uy * c - ux * s) / ratio) * page.height};
    PdfPoint start = to_pdf(a.points[0], page);
    PdfPoint tip = to_pdf(a.points[1], page);
    append_format(
        out, "q {:.3} {:.3} {:.3} RG {:.2} w 1 J 1 j {:.2} {:.2} m {:.2} {:.2} l S\n",
        {colour.r, colour.g, colour.b, a.width * page.width, start.x, start.y, tip.x, tip.y});
    for (PdfPoint wing : {wing1, wing2}) {
        append_format(out, "{:.2} {:.2} m {:.2} {:.2} l S\n", {tip.x, tip.y, wing.x, wing.y});
    }
    append_text(out, "Q\n");
}

void append_rectangle(Bytes& out, const Annotation& a, PageSize page) {
    Colour c = colour_of(a);
    Corners k = annotation_corners(a);
    append_format(
        out, "q {:.3} {:.3} {:.3} RG {:.2} w 1 j {:.2} {:.2} {:.2} {:.2} re S Q\n",
        {c.r, c.g, c.b, a.width * page.width, k.minx * page.width, (1 - k.maxy) * page.height,
         page.width * (k.maxx - k.minx), page.height * (k.maxy - k.miny)});
}

// Four cubic Bézier arcs, each a quarter of the ellipse.
void append_ellipse(Bytes& out, const Annotation& a, PageSize page) {
    Colour c = colour_of(a);
    Corners k = annotation_corners(a);
    float cx = (k.maxx + k.minx) * 0.5f * page.width;
    float cy = (1 - (k.maxy + k.miny) * 0.5f) * page.height;
    float rx = page.width * ((k.maxx - k.minx) * 0.5f);
    float ry = page.height * ((k.maxy - k.miny) * 0.5f);
    float kx = rx * 0.5522848f;
    float ky = ry * 0.5522848f;
    append_format(out, "q {:.3} {:.3} {:.3} RG {:.2} w {:.2} {:.2} m ",
                  {c.r, c.g, c.b, a.width * page.width, cx + rx, cy});
    const char* curve = "{:.2} {:.2} {:.2} {:.2} {:.2} {:.2} c ";
    append_format(out, curve, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry});
    append_format(out, curve, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy});
    append_format(out, curve, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry});
    append_format(out, curve, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy});
    append_text(out, "S Q\n");
}

void append_text_annotation(Bytes& out, const Annotation& a, PageSize page) {
    if (a.points.empty()) return;
    Colour c = colour_of(a);
    float size = a.width * page.width;
    float x = a.points[0].x * page.width;
    float y = (1 - a.points[0].y) * page.height + size * -0.9f;  // baseline below the anchor
    append_format(out, "q BT /F1 {:.2} Tf {:.3} {:.3} {:.3} rg {:.2} {:.2} Td ",
                  {size, c.r, c.g, c.b, x, y});
    append_literal(out, a.text);
    append_text(out, " Tj ET Q\n");
}

void append_annotation(Bytes& out, const Annotation& a, PageSize page) {
    switch (a.kind) {
        case AnnotationKind::Pen:
        case AnnotationKind::Highlighter:
            append_stroke(out, a, page);
            return;
        case AnnotationKind::Arrow:
            append_arrow(out, a, page);
            return;
        case AnnotationKind::Rectangle:
            append_rectangle(out, a, page);
            return;
        case AnnotationKind::Ellipse:
            append_ellipse(out, a, page);
            return;
        case AnnotationKind::Text:
            append_text_annotation(out, a, page);
            return;
        case AnnotationKind::Redaction:
            return;  // already burned into the image
    }
}

// WinAnsi bytes of the characters outside Latin-1 that the encoding holds and users type.
std::optional<std::uint8_t> winansi_special(char32_t c) {
    switch (c) {
        case U'\u2013':
            return 150;
        case U'\u2014':
            return 151;
        case U'\u2018':
            return 145;
        case U'\u2019':
            return 146;
        case U'\u201A':
            return 130;
        case U'\u201C':
            return 147;
        case U'\u201D':
            return 148;
        case U'\u201E':
            return 132;
        case U'\u2022':
            return 149;
        case U'\u2026':
            return 133;
        case U'\u20AC':
            return 128;
        default:
            return std::nullopt;
    }
}

float width_class(char32_t c) {
    auto in = [c](std::u32string_view set) { return set.find(c) != std::u32string_view::npos; };
    if (in(U"!',.:;ijl|")) return 0.26f;
    if (in(U"()-frt")) return 0.34f;
    if (in(U"MWmw")) return 0.80f;
    if (c >= U'A' && c <= U'Z') return 0.68f;
    return 0.54f;
}
}  // namespace

Bytes build_page_content(const std::vector<OcrWord>& words,
                         const std::vector<Annotation>& annotations, float width, float height) {
    PageSize page{width, height};
    Bytes out;
    for (const OcrWord& word : words) {
        if (placeable(word)) append_word(out, word, page);
    }
    for (const Annotation& annotation : annotations) {
        if (placeable(annotation)) append_annotation(out, annotation, page);
    }
    return out;
}

void append_image_placement(Bytes& out, float width, float height) {
    append_format(out, "q {:.2} 0 0 {:.2} 0 0 cm /Im0 Do Q\n", {width, height});
}

Bytes encode_pdf_text(std::string_view text) {
    Bytes out;
    for (char32_t c : decode_utf8_lossy(text)) {
        if (auto special = winansi_special(c)) {
            out.push_back(*special);
        } else if (c >= 0x20 && c <= 0xFF) {
            if (c == U'(' || c == U')' || c == U'\\') out.push_back('\\');
            out.push_back(std::uint8_t(c));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

float estimate_text_width(std::string_view text) {
    float width = 0;
    for (char32_t c : decode_utf8_lossy(text))
        width += width_class(c);
    return width;
}

}  // namespace vyk
