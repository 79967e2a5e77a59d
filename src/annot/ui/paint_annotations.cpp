#include "annot/ui/paint_annotations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "annot/annotation_geometry.h"
#include "toolkit/visuals.h"

namespace vyk {

namespace {

// Thinner strokes vanish on screen; a stroke is drawn at least this wide, in points.
constexpr float MIN_STROKE = 0.6f;
// 35 % opacity of a highlighter stroke.
constexpr std::uint8_t HIGHLIGHTER_ALPHA = 89;
// The arrow head: 6 stroke widths plus 0.012 page widths long, at most 60 % of the arrow, its
// wings turned 0.45 radians (about 25.8 degrees) off the shaft.
constexpr float HEAD_WIDTHS = 6.0f;
constexpr float HEAD_BASE = 0.012f;
constexpr float HEAD_MAX_SHARE = 0.6f;
constexpr float HEAD_COS = 0.90044713f;
constexpr float HEAD_SIN = 0.43496552f;

// Where a page is on screen, and how page-normalised coordinates map onto it.
struct PageOnScreen {
    ImVec2 min;
    ImVec2 size;
    float aspect;  // height / width, the width taken as at least 1

    ImVec2 to_screen(Point p) const { return {min.x + p.x * size.x, min.y + p.y * size.y}; }
};

ImU32 rgba(Rgb color, std::uint8_t alpha) {
    return IM_COL32(color.r, color.g, color.b, alpha);
}

// The box corners of Rectangle, Ellipse and Redaction: the first two points, the first one
// twice when there is only one, the origin when there is none.
std::pair<Point, Point> box_corners(const std::vector<Point>& points) {
    if (points.empty()) return {{0, 0}, {0, 0}};
    return {points[0], points.size() > 1 ? points[1] : points[0]};
}

std::pair<ImVec2, ImVec2> screen_box(const PageOnScreen& page, const std::vector<Point>& points) {
    const auto [a, b] = box_corners(points);
    const ImVec2 p = page.to_screen(a), q = page.to_screen(b);
    return {{std::min(p.x, q.x), std::min(p.y, q.y)}, {std::max(p.x, q.x), std::max(p.y, q.y)}};
}

// Pen and highlighter: a dot for a single point, else an open polyline. The points go into
// the painter's own path buffer, which keeps its capacity from frame to frame.
void paint_stroke(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation,
                  ImU32 color, float stroke) {
    const std::vector<Point>& points = annotation.points;
    if (points.empty()) return;
    if (points.size() == 1) {
        painter.AddCircleFilled(page.to_screen(points[0]), stroke / 2, color);
        return;
    }
    for (Point p : points)
        painter.PathLineTo(page.to_screen(p));
    painter.PathStroke(color, 0, stroke);
}

// Computed in the space (x, y · a), where one unit is one page width both ways, so the head
// keeps its angles on a page that is not square.
void paint_arrow(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation,
                 ImU32 color, float stroke) {
    if (annotation.points.size() < 2) return;
    const Point tail = annotation.points[0], tip = annotation.points[1];
    const float a = page.aspect;
    const float dx = tip.x - tail.x, dy = (tip.y - tail.y) * a;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.000001f);
    const float ux = dx / len, uy = dy / len;
    const float head = std::min(HEAD_WIDTHS * annotation.width + HEAD_BASE, HEAD_MAX_SHARE * len);
    const Point wing1{tip.x - head * (ux * HEAD_COS - uy * HEAD_SIN),
                      tip.y - head * (ux * HEAD_SIN + uy * HEAD_COS) / a};
    const Point wing2{tip.x - head * (ux * HEAD_COS + uy * HEAD_SIN),
                      tip.y - head * (uy * HEAD_COS - ux * HEAD_SIN) / a};
    const ImVec2 tip_on_screen = page.to_screen(tip);
    painter.AddLine(page.to_screen(tail), tip_on_screen, color, stroke);
    if (!(a > 0)) return;  // a page of no height has no room for a head
    painter.AddLine(tip_on_screen, page.to_screen(wing1), color, stroke);
    painter.AddLine(tip_on_screen, page.to_screen(wing2), color, stroke);
}

// The stroke centred on the box's edges (the painter's own rectangle outline sits half a pixel
// inside them).
void paint_rectangle(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation,
                     ImU32 color, float stroke) {
    const auto [min, max] = screen_box(page, annotation.points);
    painter.PathLineTo(min);
    painter.PathLineTo({max.x, min.y});
    painter.PathLineTo(max);
    painter.PathLineTo({min.x, max.y});
    painter.PathStroke(color, ImDrawFlags_Closed, stroke);
}

void paint_ellipse(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation,
                   ImU32 color, float stroke) {
    const auto [min, max] = screen_box(page, annotation.points);
    const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
    const float rx = (max.x - min.x) / 2, ry = (max.y - min.y) / 2;
    // A multiple of four, so that the outline touches the box at its four sides.
    const int segments = (painter._CalcCircleAutoSegmentCount(std::max(rx, ry)) + 3) / 4 * 4;
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * float(i) / float(segments);
        painter.PathLineTo({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
    }
    painter.PathStroke(color, ImDrawFlags_Closed, stroke);
}

// One line, no minimum size: a text on a small thumbnail is as small as the page makes it.
void paint_text(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation,
                ImU32 color) {
    const float size = annotation.width * page.size.x;
    if (annotation.text.empty() || annotation.points.empty() || !(size > 0)) return;
    const std::string& text = annotation.text;
    painter.AddText(text_font_for(size), size, page.to_screen(annotation.points[0]), color,
                    text.data(), text.data() + text.size());
}

void paint_redaction(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation) {
    const auto [min, max] = screen_box(page, annotation.points);
    painter.AddRectFilled(min, max, IM_COL32(0, 0, 0, 255));
}

void paint_one(ImDrawList& painter, const PageOnScreen& page, const Annotation& annotation) {
    const ImU32 opaque = rgba(annotation.color, 255);
    const float stroke = std::max(annotation.width * page.size.x, MIN_STROKE);
    switch (annotation.kind) {
        case AnnotationKind::Pen:
            paint_stroke(painter, page, annotation, opaque, stroke);
            break;
        case AnnotationKind::Highlighter:
            paint_stroke(painter, page, annotation, rgba(annotation.color, HIGHLIGHTER_ALPHA),
                         stroke);
            break;
        case AnnotationKind::Arrow:
            paint_arrow(painter, page, annotation, opaque, stroke);
            break;
        case AnnotationKind::Rectangle:
            paint_rectangle(painter, page, annotation, opaque, stroke);
            break;
        case AnnotationKind::Ellipse:
            paint_ellipse(painter, page, annotation, opaque, stroke);
            break;
        case AnnotationKind::Text:
            paint_text(painter, page, annotation, opaque);
            break;
        case AnnotationKind::Redaction:
            paint_redaction(painter, page, annotation);
            break;
    }
}

}  // namespace

void paint_annotations(ImDrawList& painter, ImVec2 rect_min, ImVec2 rect_max,
                       std::span<const Annotation> annotations) {
    const ImVec2 size(rect_max.x - rect_min.x, rect_max.y - rect_min.y);
    const PageOnScreen page{rect_min, size, size.y / std::max(size.x, 1.0f)};
    for (const Annotation& annotation : annotations) {
        if (finite_annotation(annotation)) paint_one(painter, page, annotation);
    }
}

}  // namespace vyk
