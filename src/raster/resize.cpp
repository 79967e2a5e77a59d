#include "raster/resize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "raster/parallel_rows.h"

namespace {

// Clamped to 0 … 255, then rounded to the nearest integer with halves away from zero. The sum
// is formed in double, where v + 0.5 is exact, so no value just below a half rounds up.
std::uint8_t round_to_byte(float value) {
    const float clamped = std::clamp(value, 0.0f, 255.0f);
    return static_cast<std::uint8_t>(static_cast<double>(clamped) + 0.5);
}

bool is_8_bit(PixelFormat format) {
    return format == PixelFormat::Gray8 || format == PixelFormat::Rgb8 ||
           format == PixelFormat::Rgba8;
}

}  // namespace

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
        for (std::int64_t j = left; j < right; ++j)
            weights[j - left] /= sum;
        axis.first[i] = static_cast<std::uint32_t>(left);
        axis.taps[i] = static_cast<std::uint32_t>(right - left);
    }
    return axis;
}

namespace {

template <std::uint32_t Channels>
void resample_row_of(const TriangleAxis& axis, const std::uint8_t* row, float* out) {
    const std::size_t outputs = axis.first.size();
    for (std::size_t i = 0; i < outputs; ++i) {
        const float* weights = &axis.weights[i * axis.stride];
        const std::uint8_t* source = row + std::size_t(axis.first[i]) * Channels;
        const std::uint32_t taps = axis.taps[i];
        float total[Channels] = {};
        for (std::uint32_t k = 0; k < taps; ++k)
            for (std::uint32_t c = 0; c < Channels; ++c)
                total[c] += static_cast<float>(source[std::size_t(k) * Channels + c]) * weights[k];
        for (std::uint32_t c = 0; c < Channels; ++c)
            out[i * Channels + c] = total[c];
    }
}

}  // namespace

void resample_row(const TriangleAxis& axis, const std::uint8_t* row, std::uint32_t channels,
                  float* out) {
    switch (channels) {
        case 1:
            return resample_row_of<1>(axis, row, out);
        case 3:
            return resample_row_of<3>(axis, row, out);
        case 4:
            return resample_row_of<4>(axis, row, out);
        default:
            throw std::invalid_argument("resample_row takes 1, 3 or 4 channels");
    }
}

void resample_columns(const TriangleAxis& axis, const float* rows, std::size_t row_length,
                      std::uint32_t begin, std::uint32_t end, std::uint8_t* out) {
    std::vector<float> total(row_length);
    for (std::uint32_t y = begin; y < end; ++y) {
        std::fill(total.begin(), total.end(), 0.0f);
        const float* weights = &axis.weights[std::size_t(y) * axis.stride];
        for (std::uint32_t k = 0; k < axis.taps[y]; ++k) {
            const float* source = rows + (std::size_t(axis.first[y]) + k) * row_length;
            const float weight = weights[k];
            for (std::size_t x = 0; x < row_length; ++x)
                total[x] += source[x] * weight;
        }
        std::uint8_t* target = out + std::size_t(y - begin) * row_length;
        for (std::size_t x = 0; x < row_length; ++x)
            target[x] = round_to_byte(total[x]);
    }
}

PageImage resize_triangle(const PageImage& image, std::uint32_t width, std::uint32_t height) {
    if (!is_8_bit(image.format))
        throw std::invalid_argument("resize_triangle takes Gray8, Rgb8 or Rgba8 images");
    if (width == 0 || height == 0 || image.width == 0 || image.height == 0)
        throw std::invalid_argument("resize_triangle needs non-empty sizes");
    const std::uint32_t channels = channel_count(image.format);
    const TriangleAxis across = triangle_axis(image.width, width);
    const TriangleAxis down = triangle_axis(image.height, height);
    const std::size_t row_length = std::size_t(width) * channels;

    std::vector<float> rows(row_length * image.height);
    parallel_rows(image.height, 64, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y)
            resample_row(across, image.samples.data() + y * image.row_bytes(), channels,
                         rows.data() + y * row_length);
    });

    PageImage result;
    result.format = image.format;
    result.width = width;
    result.height = height;
    result.samples.resize(row_length * height);
    parallel_rows(height, 32, [&](std::size_t begin, std::size_t end) {
        resample_columns(down, rows.data(), row_length, static_cast<std::uint32_t>(begin),
                         static_cast<std::uint32_t>(end),
                         result.samples.data() + begin * row_length);
    });
    return result;
}
