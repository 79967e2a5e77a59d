#include "straighten/straighten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "raster/convert.h"
#include "raster/parallel_rows.h"
#include "raster/resize.h"

namespace vyk {

namespace {

constexpr float PREVIEW_SIDE = 900.0f;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
constexpr std::uint64_t MIN_DARK_POINTS = 200;
constexpr std::uint64_t POINTS_PER_SEARCH = 60000;
constexpr float MIN_ROTATION_DEG = 0.2f;
constexpr double MIN_SHARPNESS_GAIN = 1.03;
// The least difference, in grey levels, between the mean of the dark pixels and the mean of the
// light ones that shows ink on the page. On blank paper the threshold only cuts the scanner's
// noise in two, and the scattered dark half shows no lines worth a search. Noise of standard
// deviation σ splits into halves whose means lie about 1.6 σ apart, so 8 levels stays above noise
// of up to σ = 5 at full resolution, and the preview's averaging lowers it further on page-sized
// scans. Writing that a reader can make out lies above it: words 22 levels darker than their paper
// measure about 20, words barely visible at 11 levels about 10.
constexpr double MIN_INK_CONTRAST = 8.0;

using Histogram = std::array<std::uint64_t, 256>;

// ---- finding the paper on a grey preview, for the crop and the skew search ---------------------
// A preview with a shorter side below this holds too few pixels to tell paper from background.
constexpr std::uint32_t MIN_PAPER_PREVIEW_SIDE = 40;
// The border sample is a frame of 1/50 of the shorter side, at least 2 pixels wide: thin enough
// to lie outside a sheet that fills most of the scan area, wide enough to hold the background
// when the sheet is smaller.
constexpr std::uint32_t BORDER_SIDE_DIVISOR = 50;
constexpr std::uint32_t MIN_BORDER_WIDTH = 2;
// The paper must differ clearly from what lies around it: the border's and the centre's medians
// more than this many grey levels apart, more than the shading and noise of one surface.
constexpr int MIN_PAPER_CONTRAST = 24;
// A pixel belongs to the sheet when it lies at least this far from the background's median, a
// little beyond the paper contrast, so the background's own spread is never counted.
constexpr int MIN_CONTENT_CONTRAST = 26;
// A row (column) lies on the sheet when at least 1/12 of its pixels, and at least 3, belong to
// it: specks and dust on the background do not reach that.
constexpr std::uint32_t CONTENT_LINE_DIVISOR = 12;
constexpr std::uint32_t MIN_CONTENT_PIXELS = 3;
// A sheet spans more than this many preview pixels both ways; anything narrower is a streak.
constexpr std::uint32_t MIN_SHEET_EXTENT = 10;
// The paper's rectangle stays this fraction of the shorter side inside the sheet's edges, so the
// sheet's shadowed edge and the preview's blur across it are left out.
constexpr float EDGE_INSET_FRACTION = 0.004f;
// A crop must remove at least 3 % of the area: less than that is the sheet's own edge, and the
// page is kept whole.
constexpr float MAX_KEPT_AREA = 0.97f;

// Float to unsigned 32 bits by truncation, saturating at both ends.
std::uint32_t to_u32(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

// ---- grey conversion -----------------------------------------------------------------------

// The formats whose grey rows are made here, one row at a time, straight from the page's own
// samples; the others go through a full conversion first.
bool has_row_grey(PixelFormat format) {
    return format == PixelFormat::Gray8 || format == PixelFormat::GrayAlpha8 ||
           format == PixelFormat::Rgb8 || format == PixelFormat::Rgba8;
}

// The same luminance as the raster layer's grey conversion (to_gray8), so a preview made row by
// row here equals one made from the converted image.
std::uint8_t luminance(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint8_t>((19595u * r + 38470u * g + 7471u * b + 32768u) >> 16);
}

void grey_row(const PageImage& image, std::uint32_t y, std::uint8_t* out) {
    const std::uint8_t* row = image.samples.data() + std::size_t(y) * image.row_bytes();
    const std::uint32_t step = channel_count(image.format);
    switch (image.format) {
        case PixelFormat::Gray8:
            std::memcpy(out, row, image.width);
            return;
        case PixelFormat::GrayAlpha8:
            for (std::uint32_t x = 0; x < image.width; ++x)
                out[x] = row[std::size_t(x) * 2];
            return;
        default:
            for (std::uint32_t x = 0; x < image.width; ++x) {
                const std::uint8_t* p = row + std::size_t(x) * step;
                out[x] = luminance(p[0], p[1], p[2]);
            }
    }
}

// ---- the preview ---------------------------------------------------------------------------

// The grey preview of a W × H image whose grey rows grey_row_of(y, out) writes: called from
// several threads at once, and perhaps twice for a row where the threads' shares meet. Each row
// is narrowed as soon as it is made, so no full-size grey copy exists.
template <typename GreyRowOf>
GreyPreview preview_of_rows(std::uint32_t W, std::uint32_t H, const GreyRowOf& grey_row_of) {
    const std::uint32_t longer = std::max(W, H);
    GreyPreview preview;
    preview.scale = std::min(PREVIEW_SIDE / static_cast<float>(longer), 1.0f);
    if (W == 0 || H == 0) {  // nothing to look at
        preview.width = W;
        preview.height = H;
        return preview;
    }
    if (preview.scale == 1.0f) {
        preview.width = W;
        preview.height = H;
        preview.pixels.resize(std::size_t(W) * H);
        parallel_rows(H, 128, [&](std::size_t begin, std::size_t end) {
            for (std::size_t y = begin; y < end; ++y)
                grey_row_of(static_cast<std::uint32_t>(y), preview.pixels.data() + y * W);
        });
        return preview;
    }

    preview.width = std::max(to_u32(static_cast<float>(W) * preview.scale), 1u);
    preview.height = std::max(to_u32(static_cast<float>(H) * preview.scale), 1u);
    preview.pixels.resize(std::size_t(preview.width) * preview.height);
    const ResizeRowSource grey_rows = [&](std::uint32_t y, std::uint8_t* scratch) {
        grey_row_of(y, scratch);
        return static_cast<const std::uint8_t*>(scratch);
    };
    resize_rows_triangle(W, H, 1, grey_rows, preview.width, preview.height, preview.pixels.data());
    return preview;
}

// ---- measurements on the preview -----------------------------------------------------------

Histogram histogram_of(const std::vector<std::uint8_t>& pixels) {
    Histogram histogram{};
    for (std::uint8_t value : pixels)
        ++histogram[value];
    return histogram;
}

// The element at index ⌊len / 2⌋ of the counted values in ascending order; 255 when none.
std::uint8_t median_of(const Histogram& histogram) {
    std::uint64_t count = 0;
    for (std::uint64_t n : histogram)
        count += n;
    if (count == 0) return 255;
    std::uint64_t seen = 0;
    for (int value = 0; value < 256; ++value) {
        seen += histogram[value];
        if (seen > count / 2) return static_cast<std::uint8_t>(value);
    }
    return 255;
}

struct InkThreshold {
    int threshold = 128;
    double contrast = 0.0;  // the light class's mean minus the dark class's at the threshold
};

// Otsu's threshold: the grey level that best separates ink from paper.
InkThreshold otsu_threshold(const Histogram& histogram, double pixel_count) {
    double total = 0.0;
    for (int t = 0; t < 256; ++t)
        total += static_cast<double>(t) * static_cast<double>(histogram[t]);
    InkThreshold result;
    double best = -1.0;
    double weight_back = 0.0, sum_back = 0.0;
    for (int t = 0; t < 256; ++t) {
        weight_back += static_cast<double>(histogram[t]);
        if (weight_back == 0.0) continue;
        const double weight_fore = pixel_count - weight_back;
        if (weight_fore == 0.0) break;
        sum_back += static_cast<double>(t) * static_cast<double>(histogram[t]);
        const double mean_back = sum_back / weight_back;
        const double mean_fore = (total - sum_back) / weight_fore;
        const double difference = mean_back - mean_fore;
        const double between = weight_fore * weight_back * (difference * difference);
        if (between > best) {
            result = {t, mean_fore - mean_back};
            best = between;
        }
    }
    return result;
}

// A rectangle of preview pixels, its right column and bottom row excluded.
struct PreviewArea {
    std::uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The sheet of paper found on a preview: the rectangle it spans and the grey of what lies
// around it (the scanner bed or lid).
struct Paper {
    PreviewArea area;
    int background = 0;
};

// A pixel of this grey belongs to the sheet (paper or print), not to what lies around it.
bool on_sheet(int value, int background) {
    return std::abs(value - background) >= MIN_CONTENT_CONTRAST;
}

// Where the paper lies in the preview, when it differs clearly from what lies around it: from
// the first row and column with enough content to the last one, each moved inwards by a small
// pad so that the blurred paper edge stays outside.
std::optional<Paper> find_paper(const GreyPreview& preview) {
    const std::uint32_t w = preview.width, h = preview.height;
    if (w < MIN_PAPER_PREVIEW_SIDE || h < MIN_PAPER_PREVIEW_SIDE) return std::nullopt;
    const std::uint32_t shorter = std::min(w, h);
    const std::uint32_t margin = std::max(shorter / BORDER_SIDE_DIVISOR, MIN_BORDER_WIDTH);
    const auto at = [&](std::uint32_t x, std::uint32_t y) {
        return preview.pixels[std::size_t(y) * w + x];
    };

    // Four strips: the corners belong to a row strip and a column strip and count twice.
    Histogram border{};
    for (std::uint32_t i = 0; i < margin; ++i) {
        for (std::uint32_t x = 0; x < w; ++x) {
            ++border[at(x, i)];
            ++border[at(x, h - 1 - i)];
        }
        for (std::uint32_t y = 0; y < h; ++y) {
            ++border[at(i, y)];
            ++border[at(w - 1 - i, y)];
        }
    }
    Histogram centre{};
    for (std::uint32_t y = h / 4 + 1; y < 3 * h / 4; ++y)
        for (std::uint32_t x = w / 4 + 1; x < 3 * w / 4; ++x)
            ++centre[at(x, y)];
    const int B = median_of(border), C = median_of(centre);
    if (std::abs(B - C) <= MIN_PAPER_CONTRAST) return std::nullopt;

    std::vector<std::uint32_t> row_counts(h), column_counts(w);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            if (!on_sheet(at(x, y), B)) continue;
            ++row_counts[y];
            ++column_counts[x];
        }
    }
    const auto first_last =
        [](const std::vector<std::uint32_t>& counts,
           std::uint32_t threshold) -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        const auto reaches = [threshold](std::uint32_t count) { return count >= threshold; };
        const auto first = std::find_if(counts.begin(), counts.end(), reaches);
        if (first == counts.end()) return std::nullopt;
        const auto last = std::find_if(counts.rbegin(), counts.rend(), reaches);
        return std::pair{static_cast<std::uint32_t>(first - counts.begin()),
                         static_cast<std::uint32_t>(counts.rend() - last - 1)};
    };
    const auto rows =
        first_last(row_counts, std::max(w / CONTENT_LINE_DIVISOR, MIN_CONTENT_PIXELS));
    const auto columns =
        first_last(column_counts, std::max(h / CONTENT_LINE_DIVISOR, MIN_CONTENT_PIXELS));
    if (!rows || !columns) return std::nullopt;
    const auto [top, bottom] = *rows;
    const auto [left, right] = *columns;
    if (!(top + MIN_SHEET_EXTENT < bottom && left + MIN_SHEET_EXTENT < right)) return std::nullopt;

    const std::uint32_t pad =
        static_cast<std::uint32_t>(std::ceil(static_cast<float>(shorter) * EDGE_INSET_FRACTION));
    const auto inner_end = [pad](std::uint32_t last) { return last > pad ? last - pad : 0u; };
    return Paper{{left + pad, top + pad, inner_end(right), inner_end(bottom)}, B};
}

// The pixels of the background around a sheet: those of its grey that are joined to the
// preview's border through pixels of that grey. A turned sheet leaves wedges of bed beside its
// edges inside its rectangle; print on the sheet is enclosed by paper and never joins them.
std::vector<bool> background_around_sheet(const GreyPreview& preview, int background) {
    const std::uint32_t w = preview.width, h = preview.height;
    std::vector<bool> reached(std::size_t(w) * h, false);
    std::vector<std::size_t> pending;
    const auto visit = [&](std::size_t i) {
        if (reached[i] || on_sheet(preview.pixels[i], background)) return;
        reached[i] = true;
        pending.push_back(i);
    };
    for (std::uint32_t x = 0; x < w; ++x) {
        visit(x);
        visit(std::size_t(h - 1) * w + x);
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        visit(std::size_t(y) * w);
        visit(std::size_t(y) * w + w - 1);
    }
    while (!pending.empty()) {
        const std::size_t i = pending.back();
        pending.pop_back();
        const std::size_t x = i % w;
        if (x > 0) visit(i - 1);
        if (x + 1 < w) visit(i + 1);
        if (i >= w) visit(i - w);
        if (i + w < reached.size()) visit(i + w);
    }
    return reached;
}

// The dark pixels of the preview, thinned to every step-th so that a search stays bounded; none
// when the page shows no ink, when too few pixels are dark to show lines or when most of the
// page is dark. When the sheet lies on a scanner bed of another brightness, only the dark pixels
// on the sheet take part (and at least as many of them as a page needs): a dark bed falls into
// the ink's class, and its straight borders along the scan's edges, or the wedges beside a
// turned sheet, would otherwise outweigh the lines of text.
std::vector<SkewPoint> skew_points(const GreyPreview& preview) {
    const Histogram histogram = histogram_of(preview.pixels);
    const std::uint64_t pixel_count = std::uint64_t(preview.width) * preview.height;
    const InkThreshold ink = otsu_threshold(histogram, static_cast<double>(pixel_count));
    if (ink.contrast < MIN_INK_CONTRAST) return {};
    const int threshold = ink.threshold;
    std::uint64_t dark = 0;
    for (int t = 0; t < threshold; ++t)
        dark += histogram[t];
    if (dark < MIN_DARK_POINTS || dark > pixel_count / 2) return {};

    PreviewArea area{0, 0, preview.width, preview.height};
    const std::optional<Paper> paper = find_paper(preview);
    const bool on_bed =
        paper && paper->area.left < paper->area.right && paper->area.top < paper->area.bottom;
    std::vector<bool> bed;
    if (on_bed) {
        area = paper->area;
        bed = background_around_sheet(preview, paper->background);
    }
    const auto each_dark = [&](const auto& take) {
        for (std::uint32_t y = area.top; y < area.bottom; ++y) {
            const std::size_t row_start = std::size_t(y) * preview.width;
            const std::uint8_t* row = preview.pixels.data() + row_start;
            for (std::uint32_t x = area.left; x < area.right; ++x)
                if (row[x] < threshold && !(on_bed && bed[row_start + x])) take(x, y);
        }
    };
    if (on_bed) {
        dark = 0;
        each_dark([&](std::uint32_t, std::uint32_t) { ++dark; });
        if (dark < MIN_DARK_POINTS) return {};
    }

    const std::uint64_t step = std::max<std::uint64_t>(1, dark / POINTS_PER_SEARCH);
    std::vector<SkewPoint> points;
    points.reserve(dark / step + 1);
    std::uint64_t until_next = 0;
    each_dark([&](std::uint32_t x, std::uint32_t y) {
        if (until_next == 0) {
            points.push_back({static_cast<float>(x), static_cast<float>(y)});
            until_next = step;
        }
        --until_next;
    });
    return points;
}

std::vector<double> scores_of(std::span<const SkewPoint> points, float diagonal, std::uint32_t bins,
                              SkewPoint centre, const std::vector<float>& angles) {
    std::vector<double> scores(angles.size());
    parallel_rows(angles.size(), 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            scores[i] = projection_score(points, diagonal, bins, centre, angles[i]);
    });
    return scores;
}

// Raises best and angle to the first trial angle that beats best strictly, so ties keep the
// earlier angle.
void keep_best(const std::vector<float>& angles, const std::vector<double>& scores, double& best,
               float& angle) {
    for (std::size_t i = 0; i < angles.size(); ++i) {
        if (scores[i] > best) {
            angle = angles[i];
            best = scores[i];
        }
    }
}

// The angle A in degrees of the dominant line direction, 0 when none stands out.
float detect_angle(const GreyPreview& preview) {
    const std::vector<SkewPoint> points = skew_points(preview);
    if (points.empty()) return 0.0f;
    const float width = static_cast<float>(preview.width);
    const float height = static_cast<float>(preview.height);
    const float diagonal = std::sqrt(width * width + height * height);
    const std::uint32_t bins = static_cast<std::uint32_t>(std::ceil(diagonal)) + 4;
    return find_skew_angle(points, diagonal, bins, {width / 2.0f, height / 2.0f});
}

// The median grey of the preview's outer three pixels on every side: what the corners that a
// rotation uncovers are filled with.
std::uint8_t background_grey(const GreyPreview& preview) {
    const std::int64_t w = preview.width, h = preview.height;
    Histogram histogram{};
    for (std::int64_t y = 0; y < h; ++y) {
        const std::uint8_t* row = preview.pixels.data() + std::size_t(y) * preview.width;
        const bool border_row = y < 3 || y >= h - 3;
        for (std::int64_t x = 0; x < w; ++x)
            if (border_row || x < 3 || x >= w - 3) ++histogram[row[x]];
    }
    return median_of(histogram);
}

// ---- full-resolution passes ----------------------------------------------------------------

// The rows of the rotation that one thread makes. Per pixel, the source position of the output
// pixel's centre; where all four neighbours lie inside the source, their bilinear blend.
struct RotationRows {
    const std::uint8_t* pixels;  // the source, Rgb8 or Gray8
    std::size_t source_row;      // bytes per source row
    float s, c, half_w, half_h, last_x, last_y;
    const float* dx_c;  // dx · c and dx · s of every column: the same products for every row
    const float* dx_s;
    std::uint32_t width;
    std::uint8_t background;

    // Channels is 3 for an RGB source and 1 for a grey one, whose three equal channels are
    // sampled once and written three times.
    template <std::uint32_t Channels>
    void make(std::size_t y, std::uint8_t* out) const {
        const float dy = static_cast<float>(y) + 0.5f - half_h;
        const float dy_s = dy * s, dy_c = dy * c;
        for (std::uint32_t x = 0; x < width; ++x, out += 3) {
            const float sx = half_w + dx_c[x] + dy_s - 0.5f;
            const float sy = half_h - dx_s[x] + dy_c - 0.5f;
            if (!(sx >= 0.0f && sx < last_x && sy >= 0.0f && sy < last_y)) {
                out[0] = out[1] = out[2] = background;
                continue;
            }
            const std::uint32_t x0 = static_cast<std::uint32_t>(sx);
            const std::uint32_t y0 = static_cast<std::uint32_t>(sy);
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            const float gx = 1.0f - fx, gy = 1.0f - fy;
            const std::uint8_t* top = pixels + y0 * source_row + std::size_t(x0) * Channels;
            const std::uint8_t* bottom = top + source_row;
            for (std::uint32_t k = 0; k < Channels; ++k) {
                const float v =
                    (BYTE_VALUE[top[k]] * gx + BYTE_VALUE[top[k + Channels]] * fx) * gy +
                    (BYTE_VALUE[bottom[k]] * gx + BYTE_VALUE[bottom[k + Channels]] * fx) * fy;
                out[k] = static_cast<std::uint8_t>(std::min(static_cast<double>(v) + 0.5, 255.0));
            }
            if constexpr (Channels == 1) out[1] = out[2] = out[0];
        }
    }

    // Every byte as a float, so the blend reads its samples without converting each one.
    static constexpr std::array<float, 256> BYTE_VALUE = [] {
        std::array<float, 256> values{};
        for (int i = 0; i < 256; ++i)
            values[i] = static_cast<float>(i);
        return values;
    }();
};

// The input rotated by phi radians about its centre with bilinear sampling, as 8-bit RGB of the
// same size; positions whose four neighbours are not all inside the input keep the background.
PageImage rotate_rgb(const PageImage& input, float phi, std::uint8_t background) {
    PageImage converted;
    const PageImage* source = &input;
    if (input.format != PixelFormat::Rgb8 && input.format != PixelFormat::Gray8) {
        converted = to_rgb8(input);
        source = &converted;
    }
    const std::uint32_t W = input.width, H = input.height;
    PageImage output;
    output.format = PixelFormat::Rgb8;
    output.width = W;
    output.height = H;
    output.samples.resize(std::size_t(W) * H * 3);

    const float s = std::sin(phi), c = std::cos(phi);
    const float half_w = static_cast<float>(W) / 2.0f;
    std::vector<float> dx_c(W), dx_s(W);
    for (std::uint32_t x = 0; x < W; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - half_w;
        dx_c[x] = dx * c;
        dx_s[x] = dx * s;
    }
    const RotationRows rows{source->samples.data(),
                            source->row_bytes(),
                            s,
                            c,
                            half_w,
                            static_cast<float>(H) / 2.0f,
                            static_cast<float>(W) - 1.0f,
                            static_cast<float>(H) - 1.0f,
                            dx_c.data(),
                            dx_s.data(),
                            W,
                            background};
    const bool grey = source->format == PixelFormat::Gray8;
    parallel_rows(H, 64, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) {
            std::uint8_t* out = output.samples.data() + y * W * 3;
            grey ? rows.make<1>(y, out) : rows.make<3>(y, out);
        }
    });
    return output;
}

struct CropBox {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// The paper's rectangle in pixels of the working image, when the preview shows paper against
// a background of clearly different brightness and cutting it away removes enough of the area.
std::optional<CropBox> find_crop(const GreyPreview& preview, std::uint32_t W, std::uint32_t H) {
    const std::optional<Paper> found = find_paper(preview);
    if (!found) return std::nullopt;
    const PreviewArea& paper = found->area;
    const float inv = 1.0f / preview.scale;
    CropBox box;
    box.x = to_u32(static_cast<float>(paper.left) * inv);
    box.y = to_u32(static_cast<float>(paper.top) * inv);
    box.width = to_u32((static_cast<float>(paper.right) - static_cast<float>(paper.left)) * inv);
    box.height = to_u32((static_cast<float>(paper.bottom) - static_cast<float>(paper.top)) * inv);
    box.width = std::min(W > box.x ? W - box.x : 0u, box.width);
    box.height = std::min(H > box.y ? H - box.y : 0u, box.height);
    const float kept = static_cast<float>(box.width) * static_cast<float>(box.height);
    if (kept > static_cast<float>(H) * (static_cast<float>(W) * MAX_KEPT_AREA)) return std::nullopt;
    return box;
}

PageImage copy_box(const PageImage& image, const CropBox& box) {
    PageImage result;
    result.format = image.format;
    result.width = box.width;
    result.height = box.height;
    result.samples.resize(result.byte_count());
    const std::size_t offset = std::size_t(box.x) * pixel_size(image.format);
    const std::size_t length = result.row_bytes();
    parallel_rows(box.height, 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y)
            std::memcpy(result.samples.data() + y * length,
                        image.samples.data() + (box.y + y) * image.row_bytes() + offset, length);
    });
    return result;
}

}  // namespace

GreyPreview grey_preview(const PageImage& image) {
    PageImage converted;
    const PageImage* source = &image;
    if (!has_row_grey(image.format)) {
        converted = to_gray8(image);
        source = &converted;
    }
    return preview_of_rows(image.width, image.height, [&](std::uint32_t y, std::uint8_t* grey) {
        grey_row(*source, y, grey);
    });
}

double projection_score(std::span<const SkewPoint> points, float diagonal, std::uint32_t bins,
                        SkewPoint centre, float angle_deg) {
    const float theta = angle_deg * RADIANS_PER_DEGREE;
    const float s = std::sin(theta), c = std::cos(theta);
    const float middle = diagonal * 0.5f;
    std::vector<std::uint32_t> counts(bins, 0);
    for (const SkewPoint& point : points) {
        const float dx = point.x - centre.x, dy = point.y - centre.y;
        const float r = std::max(middle + (dy * c - dx * s), 0.0f);
        const std::uint32_t bin = to_u32(r);
        if (bin < bins) ++counts[bin];
    }
    double score = 0.0;
    for (std::uint32_t count : counts)
        score += static_cast<double>(count) * count;
    return score;
}

float find_skew_angle(std::span<const SkewPoint> points, float diagonal, std::uint32_t bins,
                      SkewPoint centre) {
    std::vector<float> coarse{0.0f};
    for (float a = -10.0f; a <= 10.0f; a += 0.5f)
        coarse.push_back(a);
    const std::vector<double> coarse_scores = scores_of(points, diagonal, bins, centre, coarse);
    const double base = coarse_scores[0];
    double best = base;
    float angle = 0.0f;
    keep_best(coarse, coarse_scores, best, angle);

    std::vector<float> fine;
    const float last = angle + 0.5f;
    for (float a = angle - 0.5f; a <= last; a += 0.1f)
        fine.push_back(a);
    keep_best(fine, scores_of(points, diagonal, bins, centre, fine), best, angle);

    return best < base * MIN_SHARPNESS_GAIN ? 0.0f : angle;
}

std::optional<StraightenResult> straighten_page(const PageImage& image) {
    const float W = static_cast<float>(image.width), H = static_cast<float>(image.height);
    GreyPreview preview = grey_preview(image);
    const float angle = detect_angle(preview);

    std::optional<PageImage> rotated;
    float angle_rad = 0.0f;
    if (std::fabs(angle) >= MIN_ROTATION_DEG) {
        angle_rad = -RADIANS_PER_DEGREE * angle;
        rotated = rotate_rgb(image, angle_rad, background_grey(preview));
        preview = grey_preview(*rotated);
    }
    // Unrotated, the working image is the input itself, and its preview is the one measured.
    const PageImage& working = rotated ? *rotated : image;
    const std::optional<CropBox> box = find_crop(preview, image.width, image.height);
    if (!rotated && !box) return std::nullopt;

    StraightenResult result;
    result.source_width = W;
    result.source_height = H;
    result.angle_rad = angle_rad;
    result.angle_deg = -angle;
    if (box) {
        result.image = copy_box(working, *box);
        result.crop_x = static_cast<float>(box->x);
        result.crop_y = static_cast<float>(box->y);
        result.crop_width = static_cast<float>(box->width);
        result.crop_height = static_cast<float>(box->height);
        result.cropped = true;
    } else {
        result.image = std::move(*rotated);
        result.crop_width = W;
        result.crop_height = H;
    }
    return result;
}

}  // namespace vyk
