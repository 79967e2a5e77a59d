#pragma once
// What a scan is asked for: resolution, paper, colour mode, source and automatic straightening.

#include <array>
#include <cstdint>

namespace vyk {

enum class PaperSize : std::uint8_t { Auto = 0, A4 = 1, A5 = 2, UsLetter = 3 };
enum class ColorMode : std::uint8_t { Color = 0, Grayscale = 1, BlackWhite = 2 };
enum class ScanSource : std::uint8_t { Flatbed = 0, Feeder = 1 };

inline constexpr std::array<std::uint32_t, 5> DPI_CHOICES = {100, 150, 200, 300, 600};

struct ScanOptions {
    std::uint32_t dpi = 200;
    PaperSize paper = PaperSize::A4;
    ColorMode mode = ColorMode::Color;
    ScanSource source = ScanSource::Flatbed;
    bool autofix = false;
    bool operator==(const ScanOptions&) const = default;
};

}  // namespace vyk
