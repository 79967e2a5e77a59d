/*
 * Resizes an image by working out, for each axis on its own, which source pixels a target pixel
 * takes, then applying both lists in one sweep over the target rows. axis_taps makes the lists,
 * sample_any picks the number types from the sample type and the lists, and sample adds up the
 * pixels. The division is left to finish at the very end, so an integer average is rounded only
 * once. One axis may shrink while the other is enlarged.
 */
#include "raster/box_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "raster/sample_access.h"

namespace vyk {

namespace {

// What one target pixel takes along one axis: `count` source pixels from `first`, or, when
// count is 0, a blend of `first` and the next pixel by `fraction`.
struct Tap {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // Weight of the pixel after `first`, from 0 up to but excluding 1; unused when count is above
    // 0.
    double fraction = 0;
};

// Shrinking 5 pixels to 2 gives edges 0, 3 and 5, so the taps take 3 and 2 pixels. Enlarging 2 to
// 4 gives edges 0, 1, 1, 2, 2: targets 0 and 2 copy one pixel, while 1 and 3 have empty ranges and
// blend at positions 0.5 and 1.5.
std::vector<Tap> axis_taps(std::uint32_t source, std::uint32_t target) {
    std::vector<Tap> taps(target);
    // ⌈i · source / target⌉ in exact integer arithmetic.
    const auto edge = [&](std::uint64_t i) {
        return std::uint32_t((i * source + target - 1) / target);
    };
    for (std::uint32_t i = 0; i < target; ++i) {
        const std::uint32_t begin = edge(i), end = edge(i + 1ull);
        if (end > begin) {
            taps[i] = {begin, end - begin, 0};
        } else {
            const double position = double(i) * source / target;
            const auto first = std::uint32_t(position);
            taps[i] = {first, 0, position - first};
        }
    }
    return taps;
}

bool has_blend(const std::vector<Tap>& taps) {
    return std::any_of(taps.begin(), taps.end(), [](const Tap& tap) { return tap.count == 0; });
}

std::uint32_t longest_span(const std::vector<Tap>& taps) {
    std::uint32_t longest = 0;
    for (const Tap& tap : taps)
        longest = std::max(longest, tap.count);
    return longest;
}

// The integer case rounds half up: sum 7 over divisor 2 gives (7 + 1) / 2 = 4. Double sums of
// integer samples are rounded and clamped before the cast, while float samples are neither rounded
// nor clamped.
template <typename Sample, typename Sum>
Sample finish(Sum sum, std::uint64_t divisor) {
    if constexpr (std::is_floating_point_v<Sample>) {
        return static_cast<Sample>(sum / Sum(divisor));
    } else if constexpr (std::is_floating_point_v<Sum>) {
        const Sum value = std::round(sum / Sum(divisor));
        return static_cast<Sample>(std::clamp<Sum>(value, 0, std::numeric_limits<Sample>::max()));
    } else {
        return static_cast<Sample>((sum + divisor / 2) / divisor);
    }
}

// Row pass, then column pass: the source rows of one target row are summed (or blended) into
// `columns`, then each target pixel sums its span of `columns`. Each source sample is read once.
// Row is the type of the column sums, Sum that of a whole box.
template <typename Sample, typename Row, typename Sum>
void sample(const PageImage& in, PageImage& out, const std::vector<Tap>& xs,
            const std::vector<Tap>& ys) {
    const std::size_t channels = channel_count(in.format);
    const std::size_t row_samples = std::size_t(in.width) * channels;
    const auto row_at = [&](std::uint32_t y) { return in.samples.data() + y * in.row_bytes(); };
    const auto at = [](const std::uint8_t* row, std::size_t k) {
        return load_sample<Sample>(row + k * sizeof(Sample));
    };
    std::vector<Row> columns(row_samples);
    std::uint8_t* dst = out.samples.data();
    for (const Tap& ty : ys) {
        if (ty.count > 0) {
            std::fill(columns.begin(), columns.end(), Row(0));
            for (std::uint32_t y = ty.first; y < ty.first + ty.count; ++y) {
                const std::uint8_t* row = row_at(y);
                for (std::size_t k = 0; k < row_samples; ++k)
                    columns[k] += Row(at(row, k));
            }
        } else {
            const std::uint8_t* row = row_at(ty.first);
            // The last target rows of an enlarged image can lie beyond the last source row (2 to
            // 4: position 1.5), where that row is blended with itself.
            const std::uint8_t* next = row_at(std::min(ty.first + 1, in.height - 1));
            for (std::size_t k = 0; k < row_samples; ++k) {
                columns[k] = Row(at(row, k) * (1 - ty.fraction) + at(next, k) * ty.fraction);
            }
        }
        // Blend weights already add up to 1, so a blended axis contributes 1 to the divisor; a box
        // of 3 rows by 2 columns divides by 6.
        const std::uint64_t row_divisor = std::max<std::uint64_t>(ty.count, 1);
        for (const Tap& tx : xs) {
            for (std::size_t c = 0; c < channels; ++c) {
                Sum sum = 0;
                std::uint64_t divisor = row_divisor;
                if (tx.count > 0) {
                    for (std::uint32_t x = tx.first; x < tx.first + tx.count; ++x) {
                        sum += columns[x * channels + c];
                    }
                    divisor *= tx.count;
                } else {
                    const std::uint32_t next = std::min(tx.first + 1, in.width - 1);
                    sum = Sum(columns[tx.first * channels + c] * (1 - tx.fraction) +
                              columns[next * channels + c] * tx.fraction);
                }
                store_sample<Sample>(dst, finish<Sample>(sum, divisor));
                dst += sizeof(Sample);
            }
        }
    }
}

// Blends need fractions, so a single blended tap on either axis moves the whole image to double
// sums. The limit for 32-bit sums is 16843009 rows, since 255 times that is exactly UINT32_MAX.
template <typename Sample>
void sample_any(const PageImage& in, PageImage& out, const std::vector<Tap>& xs,
                const std::vector<Tap>& ys) {
    if constexpr (std::is_floating_point_v<Sample>) {
        sample<Sample, double, double>(in, out, xs, ys);
    } else if (has_blend(xs) || has_blend(ys)) {
        sample<Sample, double, double>(in, out, xs, ys);
    } else if (sizeof(Sample) == 1 && longest_span(ys) <= UINT32_MAX / 255) {
        // 32-bit column sums where they cannot overflow: the common case, and the fastest.
        sample<Sample, std::uint32_t, std::uint64_t>(in, out, xs, ys);
    } else {
        sample<Sample, std::uint64_t, std::uint64_t>(in, out, xs, ys);
    }
}

}  // namespace

PageImage box_sample(const PageImage& image, std::uint32_t width, std::uint32_t height) {
    PageImage out;
    out.format = image.format;
    out.width = width;
    out.height = height;
    out.samples.resize(out.byte_count());
    // Without source pixels the taps would still point at pixel 0, and height - 1 would wrap
    // round, so the blank image is returned before any tap is made.
    if (image.width == 0 || image.height == 0 || out.samples.empty()) return out;
    const std::vector<Tap> xs = axis_taps(image.width, width);
    const std::vector<Tap> ys = axis_taps(image.height, height);
    switch (sample_size(image.format)) {
        case 1:
            sample_any<std::uint8_t>(image, out, xs, ys);
            break;
        case 2:
            sample_any<std::uint16_t>(image, out, xs, ys);
            break;
        default:
            sample_any<float>(image, out, xs, ys);
            break;
    }
    return out;
}

}  // namespace vyk
