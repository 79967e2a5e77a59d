#pragma once
// The persisted user settings and the enumerations they are made of.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "i18n/language.h"
#include "scan/scan_options.h"

namespace vyk {

enum class Theme : std::uint8_t { System = 0, Light = 1, Dark = 2 };
enum class PdfQuality : std::uint64_t { Small = 0, Standard = 1, High = 2 };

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
