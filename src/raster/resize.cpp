#include "raster/resize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/parallel_rows.h"

namespace vyk {

// How the resize is made fast without changing a single value: every output is still the same
// sequence of single-precision products and sums, in the same order. What changes is what runs
// side by side. The row pass works on eight input rows at once: their samples are interleaved
// (sample s of row r at s · 8 + r), so one output sample of all eight rows takes the same weights
// and is one vector sum. The column pass is a vector sum along the row. Each thread makes a
// band of output rows and keeps only the row-pass rows that band still needs.

namespace {

// The filter weights of one axis: output sample i averages the input samples first[i],
// first[i] + 1, … (taps[i] of them) with weights[i * stride + k]. Inputs whose weight is 0 are
// left out at both ends of the span: adding 0 to a sum of non-negative terms changes nothing.
struct TriangleAxis {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> taps;
    std::vector<float> weights;
    std::uint32_t stride = 0;

    const float* weights_of(std::size_t i) const { return &weights[i * stride]; }
    std::uint32_t end_of(std::size_t i) const { return first[i] + taps[i]; }
    std::uint32_t max_taps() const { return *std::max_element(taps.begin(), taps.end()); }
};

TriangleAxis triangle_axis(std::uint32_t input_size, std::uint32_t output_size) {
    const float ratio = static_cast<float>(input_size) / static_cast<float>(output_size);
    const float radius = std::max(ratio, 1.0f);
    TriangleAxis axis;
    axis.stride = static_cast<std::uint32_t>(std::ceil(radius)) * 2 + 2;
    axis.first.resize(output_size);
    axis.taps.resize(output_size);
    axis.weights.assign(std::size_t(output_size) * axis.stride, 0.0f);
    const std::int64_t size = input_size;
    for (std::uint32_t i = 0; i < output_size; ++i) {
        const float centre = (static_cast<float>(i) + 0.5f) * ratio;
        const std::int64_t left = std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::floor(centre - radius)), 0, size - 1);
        const std::int64_t right = std::clamp<std::int64_t>(
            static_cast<std::int64_t>(std::ceil(centre + radius)), left + 1, size);
        const float middle = centre - 0.5f;
        float* weights = &axis.weights[std::size_t(i) * axis.stride];
        float sum = 0.0f;
        for (std::int64_t j = left; j < right; ++j) {
            const float distance = std::fabs((static_cast<float>(j) - middle) / radius);
            const float weight = distance < 1.0f ? 1.0f - distance : 0.0f;
            weights[j - left] = weight;
            sum += weight;
        }
        // The nearest input lies within half a sample of the centre, so the sum is positive.
        std::int64_t used_left = left, used_right = right;
        while (weights[used_left - left] == 0.0f)
            ++used_left;
        while (weights[used_right - 1 - left] == 0.0f)
            --used_right;
        for (std::int64_t j = used_left; j < used_right; ++j)
            weights[j - used_left] = weights[j - left] / sum;
        std::fill(weights + (used_right - used_left), weights + axis.stride, 0.0f);
        axis.first[i] = static_cast<std::uint32_t>(used_left);
        axis.taps[i] = static_cast<std::uint32_t>(used_right - used_left);
    }
    return axis;
}

// Clamped to 0 … 255, then rounded to the nearest integer with halves away from zero: the whole
// part, plus one when the fraction (exact in float for values below 256) is at least a half.
std::uint8_t round_to_byte(float value) {
    const float clamped = std::clamp(value, 0.0f, 255.0f);
    const auto whole = static_cast<std::int32_t>(clamped);
    const bool up = clamped - static_cast<float>(whole) >= 0.5f;
    return static_cast<std::uint8_t>(whole + (up ? 1 : 0));
}

#if defined(__SSE2__)
// round_to_byte of eight values at once.
void round_8_to_bytes(const float* values, std::uint8_t* out) {
    const __m128 low = _mm_setzero_ps(), high = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    __m128i rounded[2];
    for (int part = 0; part < 2; ++part) {
        const __m128 clamped = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(values + 4 * part), low), high);
        const __m128i whole = _mm_cvttps_epi32(clamped);
        const __m128 fraction = _mm_sub_ps(clamped, _mm_cvtepi32_ps(whole));
        // The comparison gives all ones (−1) where the fraction reaches a half.
        rounded[part] = _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, half)));
    }
    const __m128i words = _mm_packs_epi32(rounded[0], rounded[1]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}
#endif

constexpr std::size_t LANES = 8;  // input rows resampled side by side

using LaneRows = std::array<const std::uint8_t*, LANES>;
using LaneTargets = std::array<float*, LANES>;

#if defined(__SSE2__)
// Sixteen samples of the eight rows, from row-major bytes to sample-major floats: three rounds
// of unpacking transpose the 8 × 16 bytes, then each sample's eight bytes widen to floats.
void interleave_16_samples(const LaneRows& rows, std::size_t s, float* out) {
    __m128i a[LANES], b[LANES], c[LANES], d[LANES];
    for (std::size_t lane = 0; lane < LANES; ++lane)
        a[lane] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[lane] + s));
    for (std::size_t pair = 0; pair < 4; ++pair) {  // rows 2p and 2p + 1, byte by byte
        b[2 * pair] = _mm_unpacklo_epi8(a[2 * pair], a[2 * pair + 1]);
        b[2 * pair + 1] = _mm_unpackhi_epi8(a[2 * pair], a[2 * pair + 1]);
    }
    for (std::size_t quad = 0; quad < 2; ++quad) {  // rows 4q … 4q + 3, four samples each
        const __m128i* low = &b[4 * quad];
        c[4 * quad] = _mm_unpacklo_epi16(low[0], low[2]);
        c[4 * quad + 1] = _mm_unpackhi_epi16(low[0], low[2]);
        c[4 * quad + 2] = _mm_unpacklo_epi16(low[1], low[3]);
        c[4 * quad + 3] = _mm_unpackhi_epi16(low[1], low[3]);
    }
    for (std::size_t group = 0; group < 4; ++group) {  // all eight rows, two samples each
        d[2 * group] = _mm_unpacklo_epi32(c[group], c[group + 4]);
        d[2 * group + 1] = _mm_unpackhi_epi32(c[group], c[group + 4]);
    }
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t pair = 0; pair < 8; ++pair) {
        float* target = out + (s + 2 * pair) * LANES;
        const __m128i first = _mm_unpacklo_epi8(d[pair], zero);
        const __m128i second = _mm_unpackhi_epi8(d[pair], zero);
        _mm_storeu_ps(target, _mm_cvtepi32_ps(_mm_unpacklo_epi16(first, zero)));
        _mm_storeu_ps(target + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(first, zero)));
        _mm_storeu_ps(target + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(second, zero)));
        _mm_storeu_ps(target + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(second, zero)));
    }
}
#endif

// The samples of the eight rows as floats, sample s of row r at out[s · 8 + r].
void interleave_rows(const LaneRows& rows, std::size_t samples, float* out) {
    std::size_t s = 0;
#if defined(__SSE2__)
    for (; s + 16 <= samples; s += 16)
        interleave_16_samples(rows, s, out);
#endif
    for (; s < samples; ++s)
        for (std::size_t lane = 0; lane < LANES; ++lane)
            out[s * LANES + lane] = static_cast<float>(rows[lane][s]);
}

// The row pass of eight rows at once: output sample i of each row, every channel, from the
// interleaved samples; lane r of each sum is row r's own sum, in its own order.
template <std::uint32_t Channels>
void resample_lanes(const TriangleAxis& axis, const float* interleaved, const LaneTargets& out) {
    const std::size_t outputs = axis.first.size();
    for (std::size_t i = 0; i < outputs; ++i) {
        const float* weights = axis.weights_of(i);
        const float* source = interleaved + std::size_t(axis.first[i]) * Channels * LANES;
        float total[Channels][LANES] = {};
        for (std::uint32_t k = 0; k < axis.taps[i]; ++k) {
            const float weight = weights[k];
            for (std::uint32_t c = 0; c < Channels; ++c)
                for (std::size_t lane = 0; lane < LANES; ++lane)
                    total[c][lane] += source[(k * Channels + c) * LANES + lane] * weight;
        }
        for (std::size_t lane = 0; lane < LANES; ++lane)
            for (std::uint32_t c = 0; c < Channels; ++c)
                out[lane][i * Channels + c] = total[c][lane];
    }
}

#if defined(__SSE2__)
// The same sums written out for the vector unit: lanes 0 … 3 and 4 … 7 of each channel in one
// register each, every tap's weight in all four places.
template <std::uint32_t Channels>
void resample_lanes_sse(const TriangleAxis& axis, const float* interleaved,
                        const LaneTargets& out) {
    const std::size_t outputs = axis.first.size();
    for (std::size_t i = 0; i < outputs; ++i) {
        const float* weights = axis.weights_of(i);
        const float* source = interleaved + std::size_t(axis.first[i]) * Channels * LANES;
        __m128 low[Channels], high[Channels];
        for (std::uint32_t c = 0; c < Channels; ++c)
            low[c] = high[c] = _mm_setzero_ps();
        for (std::uint32_t k = 0; k < axis.taps[i]; ++k, source += Channels * LANES) {
            const __m128 weight = _mm_set1_ps(weights[k]);
            for (std::uint32_t c = 0; c < Channels; ++c) {
                const float* sample = source + c * LANES;
                low[c] = _mm_add_ps(low[c], _mm_mul_ps(_mm_loadu_ps(sample), weight));
                high[c] = _mm_add_ps(high[c], _mm_mul_ps(_mm_loadu_ps(sample + 4), weight));
            }
        }
        for (std::uint32_t c = 0; c < Channels; ++c) {
            alignas(16) float lanes[LANES];
            _mm_store_ps(lanes, low[c]);
            _mm_store_ps(lanes + 4, high[c]);
            for (std::size_t lane = 0; lane < LANES; ++lane)
                out[lane][i * Channels + c] = lanes[lane];
        }
    }
}
#endif

template <std::uint32_t Channels>
void resample_lanes_of(const TriangleAxis& axis, const float* interleaved, const LaneTargets& out) {
#if defined(__SSE2__)
    resample_lanes_sse<Channels>(axis, interleaved, out);
#else
    resample_lanes<Channels>(axis, interleaved, out);
#endif
}

void resample_lanes(const TriangleAxis& axis, std::uint32_t channels, const float* interleaved,
                    const LaneTargets& out) {
    switch (channels) {
        case 1:
            return resample_lanes_of<1>(axis, interleaved, out);
        case 3:
            return resample_lanes_of<3>(axis, interleaved, out);
        case 4:
            return resample_lanes_of<4>(axis, interleaved, out);
        default:
            throw std::invalid_argument("the triangle resize takes 1, 3 or 4 channels");
    }
}

// The column pass of one output row: the row-pass rows `rows` (taps of them) weighed and summed
// in order, then rounded to bytes.
void combine_rows(const float* const* rows, const float* weights, std::uint32_t taps,
                  std::size_t length, std::uint8_t* out) {
    std::size_t x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= length; x += 8) {
        __m128 low = _mm_setzero_ps(), high = _mm_setzero_ps();
        for (std::uint32_t k = 0; k < taps; ++k) {
            const __m128 weight = _mm_set1_ps(weights[k]);
            low = _mm_add_ps(low, _mm_mul_ps(_mm_loadu_ps(rows[k] + x), weight));
            high = _mm_add_ps(high, _mm_mul_ps(_mm_loadu_ps(rows[k] + x + 4), weight));
        }
        alignas(16) float totals[8];
        _mm_store_ps(totals, low);
        _mm_store_ps(totals + 4, high);
        round_8_to_bytes(totals, out + x);
    }
#endif
    for (; x < length; ++x) {
        float total = 0.0f;
        for (std::uint32_t k = 0; k < taps; ++k)
            total += rows[k][x] * weights[k];
        out[x] = round_to_byte(total);
    }
}

// One resize: both axes' weights and the sizes, shared by the threads.
struct Resize {
    TriangleAxis across, down;
    std::uint32_t channels;
    std::size_t input_length, output_length;  // samples of an input and an output row
    const ResizeRowSource& rows;

    // Output rows begin … end, written to out (which points at row begin). The row-pass rows lie
    // in a ring that holds every row the current output row reads, plus one group of eight
    // being made; one more row takes the lanes of a last group that has fewer than eight rows.
    void make_band(std::size_t begin, std::size_t end, std::uint8_t* out) const {
        std::uint32_t input_end = 0;
        for (std::size_t y = begin; y < end; ++y)
            input_end = std::max(input_end, down.end_of(y));
        const std::size_t ring_rows = down.max_taps() + LANES;
        std::vector<float> ring((ring_rows + 1) * output_length);
        std::vector<float> interleaved(input_length * LANES);
        std::vector<std::uint8_t> scratch(input_length * LANES);
        std::vector<const float*> taps(down.max_taps());
        const auto ring_row = [&](std::uint32_t y) {
            return ring.data() + (y % ring_rows) * output_length;
        };

        std::uint32_t next = down.first[begin];
        for (std::size_t y = begin; y < end; ++y) {
            while (next < down.end_of(y)) {
                const std::uint32_t count = std::min<std::uint32_t>(LANES, input_end - next);
                LaneRows sources{};
                LaneTargets targets{};
                for (std::uint32_t lane = 0; lane < LANES; ++lane) {
                    if (lane < count) {
                        sources[lane] = rows(next + lane, scratch.data() + lane * input_length);
                        targets[lane] = ring_row(next + lane);
                    } else {
                        sources[lane] = sources[count - 1];
                        targets[lane] = ring.data() + ring_rows * output_length;
                    }
                }
                interleave_rows(sources, input_length, interleaved.data());
                resample_lanes(across, channels, interleaved.data(), targets);
                next += count;
            }
            for (std::uint32_t k = 0; k < down.taps[y]; ++k)
                taps[k] = ring_row(down.first[y] + k);
            combine_rows(taps.data(), down.weights_of(y), down.taps[y], output_length,
                         out + (y - begin) * output_length);
        }
    }
};

bool is_8_bit(PixelFormat format) {
    return format == PixelFormat::Gray8 || format == PixelFormat::Rgb8 ||
           format == PixelFormat::Rgba8;
}

}  // namespace

void resize_rows_triangle(std::uint32_t input_width, std::uint32_t input_height,
                          std::uint32_t channels, const ResizeRowSource& rows, std::uint32_t width,
                          std::uint32_t height, std::uint8_t* out) {
    if (channels != 1 && channels != 3 && channels != 4)
        throw std::invalid_argument("the triangle resize takes 1, 3 or 4 channels");
    if (width == 0 || height == 0 || input_width == 0 || input_height == 0)
        throw std::invalid_argument("the triangle resize needs non-empty sizes");
    const Resize resize{
        triangle_axis(input_width, width),   triangle_axis(input_height, height), channels,
        std::size_t(input_width) * channels, std::size_t(width) * channels,       rows};
    // A band shares about one filter span of input rows with its neighbour; at 16 output rows
    // or more that is a small part of its work.
    parallel_rows(height, 16, [&](std::size_t begin, std::size_t end) {
        resize.make_band(begin, end, out + begin * resize.output_length);
    });
}

PageImage resize_triangle(const PageImage& image, std::uint32_t width, std::uint32_t height) {
    if (!is_8_bit(image.format))
        throw std::invalid_argument("resize_triangle takes Gray8, Rgb8 or Rgba8 images");
    if (width == 0 || height == 0 || image.width == 0 || image.height == 0)
        throw std::invalid_argument("resize_triangle needs non-empty sizes");
    PageImage result;
    result.format = image.format;
    result.width = width;
    result.height = height;
    result.samples.resize(result.byte_count());
    const std::size_t row_bytes = image.row_bytes();
    const ResizeRowSource rows = [&](std::uint32_t y, std::uint8_t*) {
        return image.samples.data() + y * row_bytes;
    };
    resize_rows_triangle(image.width, image.height, channel_count(image.format), rows, width,
                         height, result.samples.data());
    return result;
}

}  // namespace vyk
