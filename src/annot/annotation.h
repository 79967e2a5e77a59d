/*
 * Holds the plain value types of annotations and the presets they are made from. The page canvas
 * turns the current tool into a kind through kind_made_by and copies a colour and a width from the
 * tables into the new annotation, so choosing another preset later leaves finished annotations as
 * they are.
 */
#pragma once
// The annotation model: page-normalised points (0 … 1, y downwards), lengths as fractions of
// the page width.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyk {

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

enum class AnnotationKind : std::uint8_t {
    Pen = 0,
    Highlighter = 1,
    Arrow = 2,
    Rectangle = 3,
    Ellipse = 4,
    Text = 5,
    Redaction = 6,
};

enum class AnnotationTool : std::uint8_t {
    View = 0,
    Pen = 1,
    Highlighter = 2,
    Arrow = 3,
    Rectangle = 4,
    Ellipse = 5,
    Text = 6,
    Redact = 7,
};

// The kind of annotation each tool makes; the view tool makes none.
struct ToolKind {
    AnnotationTool tool;
    AnnotationKind kind;
};
// The two enums are numbered apart, so a cast between them gives the wrong kind: the Arrow tool is
// 3, while kind 3 is Rectangle.
inline constexpr std::array<ToolKind, 7> TOOL_KINDS = {{
    {AnnotationTool::Pen, AnnotationKind::Pen},
    {AnnotationTool::Highlighter, AnnotationKind::Highlighter},
    {AnnotationTool::Arrow, AnnotationKind::Arrow},
    {AnnotationTool::Rectangle, AnnotationKind::Rectangle},
    {AnnotationTool::Ellipse, AnnotationKind::Ellipse},
    {AnnotationTool::Text, AnnotationKind::Text},
    {AnnotationTool::Redact, AnnotationKind::Redaction},
}};

constexpr std::optional<AnnotationKind> kind_made_by(AnnotationTool tool) {
    for (const ToolKind& row : TOOL_KINDS)
        if (row.tool == tool) return row.kind;
    return std::nullopt;
}

struct Annotation {
    AnnotationKind kind = AnnotationKind::Pen;
    // Pen and highlighter strokes start with one point and grow; a shape drawn by dragging has
    // two, the press and the latest pointer position.
    std::vector<Point> points;
    std::string text;  // only for Text, UTF-8
    float width = 0;   // stroke width or text size, fraction of the page width
    Rgb color;
    bool operator==(const Annotation&) const = default;
};

// Names an annotation by position, not by pointer, so it can outlive its target; check both
// indices before using them.
struct AnnotationRef {
    std::size_t page = 0;
    std::size_t index = 0;
    bool operator==(const AnnotationRef&) const = default;
};

inline constexpr std::array<Rgb, 6> ANNOTATION_COLORS = {{
    {220, 38, 38},
    {37, 99, 235},
    {22, 163, 74},
    {250, 204, 21},
    {24, 24, 27},
    {249, 115, 22},
}};
inline constexpr std::array<float, 3> STROKE_WIDTHS = {0.0025f, 0.005f, 0.010f};
inline constexpr std::array<float, 3> HIGHLIGHTER_WIDTHS = {0.012f, 0.022f, 0.034f};
inline constexpr std::array<float, 3> TEXT_SIZES = {0.022f, 0.032f, 0.048f};

}  // namespace vyk
