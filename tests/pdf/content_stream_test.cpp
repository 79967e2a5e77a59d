// The operators of the text layer and of each annotation kind, byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "pdf/content_stream.h"
#include "pdf/prepared_page.h"

namespace vyk {

namespace {
std::string text_of(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The default page is the A4 scan of the PageSize test in points. With no words passed in, the
// result holds the operators of the annotations alone.
std::string content(const std::vector<Annotation>& annotations, float wp = 595.2f,
                    float hp = 841.92f) {
    return text_of(build_page_content({}, annotations, wp, hp));
}

std::string word_content(const OcrWord& word) {
    return text_of(build_page_content({word}, {}, 595.2f, 841.92f));
}

Annotation make(AnnotationKind kind, std::vector<Point> points, float width = 0.005f,
                Rgb color = {0, 0, 0}, std::string text = {}) {
    return Annotation{kind, std::move(points), std::move(text), width, color};
}

// The numbers of a line of operators, in order (operator names skipped).
std::vector<float> numbers_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<float> numbers;
    for (std::string token; in >> token;) {
        char* end = nullptr;
        float value = std::strtof(token.c_str(), &end);
        // A token counts only if strtof consumed all of it, so operators such as m and l drop out.
        if (end != token.c_str() && *end == '\0') numbers.push_back(value);
    }
    return numbers;
}

TEST(PageSize, PointsFromPixelsAndResolution) {
    // Pixels times 72 over the resolution: 2480 * 72 / 300 = 595.2 and 3508 * 72 / 300 = 841.92.
    PageSizePoints a4 = page_size_points(2480, 3508, 300);
    Bytes out;
    append_format(out, "{:.2} {:.2}", {a4.width, a4.height});
    EXPECT_EQ(text_of(out), "595.20 841.92");

    // A resolution below 1, or none at all, counts as 1 dot per inch.
    for (float dpi : {0.0f, -300.0f, NAN}) {
        EXPECT_EQ(page_size_points(10, 20, dpi).width, 720.0f) << dpi;
        EXPECT_EQ(page_size_points(10, 20, dpi).height, 1440.0f) << dpi;
    }
}

TEST(PdfFormat, NumberForms) {
    Bytes out;
    // A precision rounds to that many decimals, and {:010} fills with zeros up to ten digits, the
    // width of an offset in a PDF cross-reference table.
    append_format(out, "{} {} {:.1} {:.2} {:.3} {:010} {}",
                  {-4, std::size_t(17), 193.79f, 0.005f, 0.98039216f, 15u, "x"});
    // The single-precision 0.005 lies just below 0.005, so it rounds down.
    EXPECT_EQ(text_of(out), "-4 17 193.8 0.00 0.980 0000000015 x");
}

TEST(ContentStream, TextWidthEstimate) {
    EXPECT_FLOAT_EQ(estimate_text_width("Hallo"), 2.28f);
    EXPECT_EQ(estimate_text_width(""), 0.0f);
    // Widths are in units of the font size and add up per character, not per byte: the two bytes
    // of the last letter count once, as 0.54.
    EXPECT_FLOAT_EQ(estimate_text_width("Mf1\xC3\xA4"), 0.80f + 0.34f + 0.54f + 0.54f);
}

TEST(ContentStream, InvisibleWordStretchedOverItsBox) {
    // The box is 59.52 wide and 16.84 high. The font size 13.47 is 0.8 of the height, and the
    // estimated width 2.28 * 13.47 = 30.71 must be stretched by 193.8 percent to fill the box. The
    // baseline lies 0.82 of the height below the top edge: 757.73 - 13.81 = 743.92. Text mode 3
    // draws nothing but leaves the word selectable.
    EXPECT_EQ(word_content({"Hallo", 0.1f, 0.1f, 0.1f, 0.02f}),
              "q BT 3 Tr /F1 13.47 Tf 193.8 Tz 59.52 743.92 Td (Hallo) Tj ET Q\n");

    // The horizontal scaling is held between 10 and 400 percent.
    EXPECT_NE(word_content({"Hallo", 0.1f, 0.1f, 0.0001f, 0.02f}).find(" 10.0 Tz "),
              std::string::npos);
    // Filling this box would take about 1744 percent, and the narrow one above about 0.2 percent.
    EXPECT_NE(word_content({"Hallo", 0.1f, 0.1f, 0.9f, 0.02f}).find(" 400.0 Tz "),
              std::string::npos);
}

TEST(ContentStream, HighlighterIsTranslucentWithRoundEnds) {
    auto stroke =
        make(AnnotationKind::Highlighter, {{0.1f, 0.1f}, {0.2f, 0.1f}}, 0.022f, {250, 204, 21});
    // Colours are divided by 255, so 204 gives 0.800. The line width is a share of the page width,
    // 0.022 * 595.2 = 13.09. PDF counts y from the bottom, so 0.1 from the top becomes 841.92 -
    // 84.19 = 757.73.
    EXPECT_EQ(content({stroke}),
              "q /GSh gs 0.980 0.800 0.082 RG 13.09 w 1 J 1 j\n"
              "59.52 757.73 m\n"
              "119.04 757.73 l\n"
              "S Q\n");
}

TEST(ContentStream, PenStrokes) {
    auto pen = make(AnnotationKind::Pen, {{0.5f, 0.5f}}, 0.005f, {220, 38, 38});
    // A single point becomes a line onto itself, which the round caps of 1 J turn into a dot.
    EXPECT_EQ(content({pen}, 100, 100),
              "q 0.863 0.149 0.149 RG 0.50 w 1 J 1 j\n50.00 50.00 m\n50.00 50.00 l\nS Q\n");
    // Without points not even the q and Q pair is written.
    EXPECT_EQ(content({make(AnnotationKind::Pen, {})}), "");
    EXPECT_EQ(content({make(AnnotationKind::Highlighter, {})}), "");
}

TEST(ContentStream, ArrowHead) {
    // Coinciding points: the shaft and both wings collapse onto the tip.
    auto dot = make(AnnotationKind::Arrow, {{0.5f, 0.5f}, {0.5f, 0.5f}}, 0.005f);
    // The line width alone would give a head of 4.2 points, but a shaft without length has no
    // direction to lay it along.
    EXPECT_EQ(content({dot}, 100, 100),
              "q 0.000 0.000 0.000 RG 0.50 w 1 J 1 j 50.00 50.00 m 50.00 50.00 l S\n"
              "50.00 50.00 m 50.00 50.00 l S\n"
              "50.00 50.00 m 50.00 50.00 l S\n"
              "Q\n");

    // At 45 degrees on a square page the head is 0.005 × 6 + 0.012 = 0.042 page widths long,
    // 0.45 radians to either side of the shaft.
    auto arrow = make(AnnotationKind::Arrow, {{0.1f, 0.1f}, {0.5f, 0.5f}}, 0.005f);
    std::istringstream lines(content({arrow}, 100, 100));
    std::string shaft, wing1, wing2;
    std::getline(lines, shaft);
    std::getline(lines, wing1);
    std::getline(lines, wing2);
    for (const std::string& wing : {wing1, wing2}) {
        std::vector<float> n = numbers_of(wing);
        // A wing line has the tip and the far end, two numbers each. The test must stop here on a
        // different count, since the checks below index up to n[3].
        ASSERT_EQ(n.size(), 4u) << wing;
        EXPECT_EQ(n[0], 50.0f);
        EXPECT_EQ(n[1], 50.0f);
        EXPECT_NEAR(std::hypot(n[2] - 50, n[3] - 50), 4.2f, 0.01f);
        // Back from the tip the shaft runs to the upper left in PDF space (135°).
        float angle = std::atan2(n[3] - 50, n[2] - 50);
        // The remainder folds the difference into -π to π, so an angle past the ±180° seam still
        // compares correctly, and abs accepts a wing on either side. The tolerance covers
        // coordinates printed with two decimals.
        EXPECT_NEAR(std::abs(std::remainder(angle - 3 * M_PI / 4, 2 * M_PI)), 0.45f, 0.005f);
    }
    EXPECT_EQ(content({make(AnnotationKind::Arrow, {{0.1f, 0.1f}})}), "");
}

TEST(ContentStream, RectangleFromEitherCorner) {
    auto down = make(AnnotationKind::Rectangle, {{0.1f, 0.2f}, {0.6f, 0.7f}});
    auto up = make(AnnotationKind::Rectangle, {{0.6f, 0.7f}, {0.1f, 0.2f}});
    // The re operator starts at the lower left corner, here y = (1 - 0.7) * 200 = 60. On this
    // non-square page the line width 0.50 shows that it scales with the page width of 100, not the
    // height.
    EXPECT_EQ(content({down}, 100, 200),
              "q 0.000 0.000 0.000 RG 0.50 w 1 j 10.00 60.00 50.00 100.00 re S Q\n");
    EXPECT_EQ(content({up}, 100, 200), content({down}, 100, 200));
}

TEST(ContentStream, EllipseOfFourArcs) {
    auto ellipse = make(AnnotationKind::Ellipse, {{0.25f, 0.25f}, {0.75f, 0.75f}}, 0.01f);
    // Each quarter is a Bézier curve whose control points lie 0.5523 of the radius along the
    // tangent: 25 * 0.5523 = 13.81, hence 63.81 and 36.19 around the centre 50. The path runs
    // anticlockwise from the rightmost point.
    EXPECT_EQ(content({ellipse}, 100, 100),
              "q 0.000 0.000 0.000 RG 1.00 w 75.00 50.00 m "
              "75.00 63.81 63.81 75.00 50.00 75.00 c "
              "36.19 75.00 25.00 63.81 25.00 50.00 c "
              "25.00 36.19 36.19 25.00 50.00 25.00 c "
              "63.81 25.00 75.00 36.19 75.00 50.00 c S Q\n");
}

TEST(ContentStream, VisibleTextAndNothingForRedactions) {
    auto text = make(AnnotationKind::Text, {{0.1f, 0.5f}}, 0.032f, {37, 99, 235}, "Hallo Welt");
    // For text the width field is the font size, 0.032 * 100 = 3.20. The point is the top of the
    // line, so the baseline lies 0.9 of the size below it: 50 - 2.88 = 47.12.
    EXPECT_EQ(content({text}, 100, 100),
              "q BT /F1 3.20 Tf 0.145 0.388 0.922 rg 10.00 47.12 Td (Hallo Welt) Tj ET Q\n");
    EXPECT_EQ(content({make(AnnotationKind::Text, {}, 0.032f, {}, "x")}), "");
    EXPECT_EQ(content({make(AnnotationKind::Redaction, {{0.1f, 0.1f}, {0.2f, 0.2f}})}), "");
}

// Whatever an annotation or word holds, every number of the stream is a finite one of the
// page's scale: what cannot be placed is left out, the rest is still written.
TEST(ContentStream, WhatCannotBePlacedIsLeftOut) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Annotation pen = make(AnnotationKind::Pen, {{0.1f, 0.1f}, {0.2f, 0.2f}});
    std::vector<Annotation> annotations = {pen};
    for (AnnotationKind kind :
         {AnnotationKind::Pen, AnnotationKind::Arrow, AnnotationKind::Rectangle,
          AnnotationKind::Ellipse, AnnotationKind::Text}) {
        // One bad point drops the whole annotation, also for text, although its position comes
        // from the first point.
        annotations.push_back(make(kind, {{0.1f, 0.1f}, {nan, 0.2f}}, 0.005f, {}, "x"));
        annotations.push_back(make(kind, {{inf, 0.1f}, {0.2f, 0.2f}}, 0.005f, {}, "x"));
        // This value is finite itself but overflows once multiplied by the page height.
        annotations.push_back(make(kind, {{0.1f, -3e38f}, {0.2f, 0.2f}}, 0.005f, {}, "x"));
        annotations.push_back(make(kind, {{0.1f, 0.1f}, {0.2f, 0.2f}}, inf, {}, "x"));
        // Here the product stays finite, about 6e32, so a check for infinity alone would let it
        // through.
        annotations.push_back(make(kind, {{0.1f, 0.1f}, {0.2f, 0.2f}}, 1e30f, {}, "x"));
    }
    // Only the first word can be placed. The others fail by an overflowing height, a NaN, an
    // infinite width and a finite position far off the page.
    const std::vector<OcrWord> words = {
        {"gut", 0.1f, 0.1f, 0.1f, 0.02f},   {"hoch", 0.0f, 0.0f, 0.1f, 3e38f},
        {"nan", nan, 0.1f, 0.1f, 0.02f},    {"inf", 0.1f, 0.1f, inf, 0.02f},
        {"weit", 1e30f, 0.1f, 0.1f, 0.02f},
    };
    const std::string text = text_of(build_page_content(words, annotations, 595.2f, 841.92f));
    // Comparing the whole stream also fixes the order, words before annotations, and shows that a
    // dropped item leaves no bytes behind.
    EXPECT_EQ(text, word_content(words[0]) + content({pen}));
}

TEST(ContentStream, WinAnsiText) {
    // Parentheses and backslashes get a backslash because they have a meaning inside a PDF string
    // literal. A character without a WinAnsi code becomes one question mark however many bytes it
    // had: the two bytes of the omega give a single one.
    struct Case {
        const char* text;
        std::string encoded;
    } cases[] = {
        {"Preis (netto) 5 \xE2\x82\xAC", "Preis \\(netto\\) 5 \x80"},
        {"\xCE\xA9", "?"},                             // Greek capital omega
        {"a\tb\nc", "a?b?c"},                          // control characters
        {"C:\\ \xC3\xA4\xC3\xBF", "C:\\\\ \xE4\xFF"},  // Latin-1 as its own bytes
        {"\xE2\x80\x9E"
         "Zitat\xE2\x80\x9C \xE2\x80\x93 \xE2\x80\xA6",
         "\x84Zitat\x93 \x96 \x85"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_of(encode_pdf_text(c.text)), c.encoded) << c.text;
}
}  // namespace

}  // namespace vyk
