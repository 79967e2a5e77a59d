#pragma once
// The persisted user settings and the enumerations they are made of.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "i18n/language.h"

namespace vyk {

enum class Theme : std::uint8_t { System = 0, Light = 1, Dark = 2 };
enum class PaperSize : std::uint8_t { Auto = 0, A4 = 1, A5 = 2, UsLetter = 3 };
enum class ColorMode : std::uint8_t { Color = 0, Grayscale = 1, BlackWhite = 2 };
enum class ScanSource : std::uint8_t { Flatbed = 0, Feeder = 1 };
enum class PdfQuality : std::uint64_t { Small = 0, Standard = 1, High = 2 };

inline constexpr std::array<std::uint32_t, 5> DPI_CHOICES = {100, 150, 200, 300, 600};

struct ScanOptions {
    std::uint32_t dpi = 200;
    PaperSize paper = PaperSize::A4;
    ColorMode mode = ColorMode::Color;
    ScanSource source = ScanSource::Flatbed;
    bool autofix = false;
    bool operator==(const ScanOptions&) const = default;
};

struct Settings {
    PdfQuality quality = PdfQuality::Standard;
    ScanOptions scan_options;
    Language language = Language::German;
    Theme theme = Theme::System;
    bool details = false;
    bool ocr = false;
    bool operator==(const Settings&) const = default;
};

struct App;

// Where settings.txt lives: APPDATA, else HOME/.config, joined with "Vyk Orvel"; none when
// neither variable is set.
std::optional<std::filesystem::path> settings_file_path();

// The values of settings.txt over the defaults; never fails.
Settings load_settings(Language system_language);

// The settings file text for these values (ASCII, ten lines).
std::string settings_file_text(const Settings& settings);

// The values in force, as one record.
Settings current_settings(const App& app);

// Rewrites settings.txt when a persisted value differs from what was last read or written.
void save_settings_if_changed(App& app);

}  // namespace vyk
