/*
 * Measures annotations and picks the topmost one under the pointer. hit_test_annotations turns the
 * pointer's screen position into page fractions, walks the current page's list from its end and
 * asks is_hit, which chooses a test by kind. Strokes and outlines are tested by distance, in a
 * space where y is multiplied by the aspect; text and redactions are tested against the box from
 * annotation_bounds, which stays in page fractions. Mixing the two spaces would give wrong results
 * on any page that is not square.
 */
#include "annot/annotation_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace vyk {

namespace {

// The two corners of a box-shaped annotation: its first two points, the first one twice when
// there is only one, the origin when there is none.
std::pair<Point, Point> corners(const Annotation& annotation) {
    const std::vector<Point>& points = annotation.points;
    if (points.empty()) return {{0, 0}, {0, 0}};
    return {points[0], points.size() > 1 ? points[1] : points[0]};
}

// Unicode scalar values of UTF-8 text: every byte that does not continue a sequence.
std::size_t character_count(std::string_view text) {
    // "ä" is the two bytes C3 A4: C3 counts, A4 masked with C0 gives 80 and does not, so the
    // result is 1.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

AnnotationBounds grown(AnnotationBounds box, float width, float aspect) {
    const float h = width / 2;
    return {box.min_x - h, box.min_y - h / aspect, box.max_x + h, box.max_y + h / aspect};
}

// In the distance space (x, y · a) one unit is one page width in both directions.
struct Vec {
    float x = 0, y = 0;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
float dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
float length(Vec v) {
    return std::sqrt(dot(v, v));
}

Vec in_distance_space(Point p, float aspect) {
    return {p.x, p.y * aspect};
}

float distance_to_segment(Vec q, Vec a, Vec b) {
    const Vec d = b - a;
    // The floor keeps the division defined when a and b coincide; t is then 0 and the result is
    // the plain distance to a.
    const float l = std::max(dot(d, d), 1e-12f);
    // t is the foot of the perpendicular from q along the segment, 0 at a and 1 at b. Clamping
    // makes the nearer end count for a point beyond either one.
    const float t = std::clamp(dot(q - a, d) / l, 0.0f, 1.0f);
    return length(q - Vec{a.x + t * d.x, a.y + t * d.y});
}

// Whether q lies farther than the tolerance outside the box of the segment from a to b, so that
// the segment cannot pass. The pointer is tested against every segment of the page's strokes in
// each frame it hovers; this dismisses almost all of them without a division or a square root.
bool beyond_box(Vec q, Vec a, Vec b, float tolerance) {
    return q.x < std::min(a.x, b.x) - tolerance || q.x > std::max(a.x, b.x) + tolerance ||
           q.y < std::min(a.y, b.y) - tolerance || q.y > std::max(a.y, b.y) + tolerance;
}

bool near_polyline(const std::vector<Point>& points, Vec q, float aspect, float tolerance) {
    // A stroke of one point has no segment and is tested as a dot. An empty one skips the loop as
    // well and is never hit.
    if (points.size() == 1) return tolerance > length(q - in_distance_space(points[0], aspect));
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec a = in_distance_space(points[i - 1], aspect);
        const Vec b = in_distance_space(points[i], aspect);
        if (beyond_box(q, a, b, tolerance)) continue;
        if (tolerance > distance_to_segment(q, a, b)) return true;
    }
    return false;
}

// The two points may be any opposite corners, as a shape can be dragged in any direction, so they
// are sorted here per axis.
AnnotationBounds box_of(const Annotation& annotation) {
    const auto [a, b] = corners(annotation);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Tests the four edges only, so a pointer well inside a large rectangle misses it and can reach an
// annotation below.
bool near_rectangle(const Annotation& annotation, Vec q, float aspect, float tolerance) {
    const AnnotationBounds box = box_of(annotation);
    // The corners go round the box in order, so that each edge joins neighbours; the modulo closes
    // the last one, from corner 3 back to corner 0.
    const Vec corner[4] = {in_distance_space({box.min_x, box.min_y}, aspect),
                           in_distance_space({box.max_x, box.min_y}, aspect),
                           in_distance_space({box.max_x, box.max_y}, aspect),
                           in_distance_space({box.min_x, box.max_y}, aspect)};
    for (int edge = 0; edge < 4; ++edge) {
        if (tolerance > distance_to_segment(q, corner[edge], corner[(edge + 1) % 4])) return true;
    }
    return false;
}

// Scales the ellipse to a unit circle, where rho is 1 on the outline, and turns the difference
// back into a length with the smaller radius. This is an estimate: with radii 0.2 and 0.1, a point
// 0.04 beyond the end of the long axis has rho 1.2 and counts as 0.02 away.
bool near_ellipse(const Annotation& annotation, Vec q, float aspect, float tolerance) {
    const AnnotationBounds box = box_of(annotation);
    const Vec centre{(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2 * aspect};
    // The lower limits keep the divisions below defined for an ellipse with no width or height.
    const float rx = std::max((box.max_x - box.min_x) / 2, 0.0001f);
    const float ry = std::max((box.max_y - box.min_y) / 2 * aspect, 0.0001f);
    const float u = (q.x - centre.x) / rx, v = (q.y - centre.y) / ry;
    const float rho = std::sqrt(u * u + v * v);
    return tolerance > std::abs(rho - 1) * std::min(rx, ry);
}

bool inside(const AnnotationBounds& box, Point p) {
    return p.x >= box.min_x && p.x <= box.max_x && p.y >= box.min_y && p.y <= box.max_y;
}

bool is_hit(const Annotation& annotation, Point p, float aspect) {
    const Vec q = in_distance_space(p, aspect);
    // Half the stroke plus a fixed margin, both in page widths, so the reach grows with the zoom.
    // A 0.005 stroke gives 0.0145, which is 14.5 pixels on a page shown 1000 pixels wide.
    const float tolerance = annotation.width * 0.5f + 0.012f;
    switch (annotation.kind) {
        case AnnotationKind::Pen:
        case AnnotationKind::Highlighter:
            return near_polyline(annotation.points, q, aspect, tolerance);
        case AnnotationKind::Arrow:
            // The shaft only: the head is not tested.
            return annotation.points.size() >= 2 &&
                   tolerance > distance_to_segment(q,
                                                   in_distance_space(annotation.points[0], aspect),
                                                   in_distance_space(annotation.points[1], aspect));
        case AnnotationKind::Rectangle:
            return near_rectangle(annotation, q, aspect, tolerance);
        case AnnotationKind::Ellipse:
            return near_ellipse(annotation, q, aspect, tolerance);
        case AnnotationKind::Text:
        case AnnotationKind::Redaction:
            // These kinds count as filled, and the margin above does not apply. The bounds are
            // page fractions, so the test takes p and not q.
            return inside(annotation_bounds(annotation, aspect), p);
    }
    return false;
}

// The pointer's position on the page, 0 … 1 per axis; not-a-number becomes 0.
float page_fraction(float pointer, float low, float high) {
    // A pointer outside the page lands on its nearest edge and can still hit something there. A
    // rectangle without extent gives 0 / 0 when the pointer is on it, and that not-a-number passes
    // through clamp to the next line.
    const float fraction = std::clamp((pointer - low) / (high - low), 0.0f, 1.0f);
    return std::isnan(fraction) ? 0.0f : fraction;
}

}  // namespace

bool finite_annotation(const Annotation& annotation) {
    if (!std::isfinite(annotation.width)) return false;
    return std::all_of(annotation.points.begin(), annotation.points.end(),
                       [](Point p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

AnnotationBounds annotation_bounds(const Annotation& annotation, float aspect) {
    switch (annotation.kind) {
        case AnnotationKind::Pen:
        case AnnotationKind::Highlighter:
        case AnnotationKind::Arrow: {
            constexpr float inf = std::numeric_limits<float>::infinity();
            // Starts inside out, so the first point sets all four sides. Without points it stays
            // so, even after growing, and no position lies inside it.
            AnnotationBounds box{inf, inf, -inf, -inf};
            // fmin and fmax pass over not-a-number coordinates.
            for (const Point& p : annotation.points) {
                box = {std::fmin(box.min_x, p.x), std::fmin(box.min_y, p.y),
                       std::fmax(box.max_x, p.x), std::fmax(box.max_y, p.y)};
            }
            return grown(box, annotation.width, aspect);
        }
        case AnnotationKind::Rectangle:
        case AnnotationKind::Ellipse:
        case AnnotationKind::Redaction:
            return grown(box_of(annotation), annotation.width, aspect);
        case AnnotationKind::Text: {
            // The anchor is the upper left corner, and the extent is estimated from the character
            // count without measuring a font. Ten characters of size 0.032 are 0.1728 wide; at
            // aspect 1.4 the height is 0.04 / 1.4, about 0.029.
            const Point anchor = corners(annotation).first;
            const float size = annotation.width;
            const auto characters = static_cast<float>(character_count(annotation.text));
            return {anchor.x, anchor.y, anchor.x + characters * 0.54f * size,
                    anchor.y + size * 1.25f / aspect};
        }
    }
    return {};
}

std::optional<std::size_t> hit_test_annotations(Point rect_min, Point rect_max,
                                                std::size_t current_page, float aspect,
                                                const std::vector<Page>& pages, Point pointer) {
    if (current_page >= pages.size()) return std::nullopt;
    const std::vector<Annotation>& annotations = pages[current_page].annotations;
    const Point p{page_fraction(pointer.x, rect_min.x, rect_max.x),
                  page_fraction(pointer.y, rect_min.y, rect_max.y)};
    // The list is in drawing order, so the last entry lies on top. The index is compared before it
    // is decremented: three entries give 2, 1, 0, and an empty list gives no pass.
    for (std::size_t i = annotations.size(); i-- > 0;) {
        if (is_hit(annotations[i], p, aspect)) return i;
    }
    return std::nullopt;
}

}  // namespace vyk
