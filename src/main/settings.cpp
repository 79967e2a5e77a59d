/*
 * Reads and writes the user's settings as a text file of key=value lines. load_settings starts
 * from defaults and lets apply_setting overlay the lines it recognises, so a missing or damaged
 * entry costs at most that one value. In the other direction, save_settings_if_changed compares
 * the values in App with app.saved_settings and rewrites the whole file when they differ. The keys
 * and words written by settings_file_text must stay the ones that apply_setting and
 * parse_language_code read back.
 */
#include "main/settings.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <string_view>

#include "i18n/language.h"
#include "i18n/utf8.h"
#include "main/app.h"
#include "platform/environment.h"
#include "platform/long_path.h"
#include "platform/whole_file.h"

namespace vyk {

namespace {

constexpr std::string_view WHITE_SPACE = " \t\r\n\v\f";

// Text of nothing but white space gives an empty view. The result points into the caller's text
// and must not outlive it.
std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

// An unsigned decimal number: digits, optionally after one "+", that fit the target's width.
template <typename T>
std::optional<T> parse_unsigned(std::string_view text) {
    // from_chars takes no plus sign itself. One is removed here, so "+5" gives 5, while "+" and
    // "++5" are refused.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "300x" is refused although from_chars would read 300
    // from it.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number of an enumeration with values 0 … largest.
template <typename Enum>
void apply_enum_number(std::string_view value, std::uint8_t largest, Enum& target) {
    // With largest 2, "2" is taken, "3" is over the limit and "300" does not fit eight bits; the
    // last two leave the target as it was.
    if (auto number = parse_unsigned<std::uint8_t>(value); number && *number <= largest) {
        target = static_cast<Enum>(*number);
    }
}

// Unknown keys are skipped and unusable numbers keep the value already set. The flags and the
// theme have no such case: anything but "1" turns a flag off, and any word other than "dark" or
// "light" selects System. On repeated keys the later usable line wins.
void apply_setting(std::string_view key, std::string_view value, Settings& settings) {
    ScanOptions& scan = settings.scan_options;
    if (key == "details") {
        settings.details = value == "1";
    } else if (key == "source") {
        apply_enum_number(value, 1, scan.source);
    } else if (key == "mode") {
        apply_enum_number(value, 2, scan.mode);
    } else if (key == "dpi") {
        auto dpi = parse_unsigned<std::uint32_t>(value);
        // Only a resolution from the offered choices is accepted, not just any number that parses.
        if (dpi && std::find(DPI_CHOICES.begin(), DPI_CHOICES.end(), *dpi) != DPI_CHOICES.end()) {
            scan.dpi = *dpi;
        }
    } else if (key == "paper") {
        apply_enum_number(value, 3, scan.paper);
    } else if (key == "lang") {
        if (auto language = parse_language_code(value)) settings.language = *language;
    } else if (key == "theme") {
        settings.theme = value == "dark"    ? Theme::Dark
                         : value == "light" ? Theme::Light
                                            : Theme::System;
    } else if (key == "quality") {
        if (auto number = parse_unsigned<std::uint64_t>(value); number && *number <= 2) {
            settings.quality = static_cast<PdfQuality>(*number);
        }
    } else if (key == "autofix") {
        scan.autofix = value == "1";
    } else if (key == "ocr") {
        settings.ocr = value == "1";
    }
}

// The settings file is a few short lines; anything larger is not one.
constexpr std::uintmax_t MAX_SETTINGS_FILE_BYTES = 1 << 20;

std::optional<std::string> read_settings_text(const std::filesystem::path& path) {
    auto bytes = vyk::platform::read_whole_file(path, MAX_SETTINGS_FILE_BYTES);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

const char* language_word(Language language) {
    switch (language) {
        case Language::German:
            return "de";
        case Language::English:
            return "en";
        case Language::French:
            return "fr";
    }
    // Reached only for a number outside the enumerators, which a cast can produce; the file then
    // still gets a readable word.
    return "de";
}

const char* theme_word(Theme theme) {
    switch (theme) {
        case Theme::System:
            return "system";
        case Theme::Light:
            return "light";
        case Theme::Dark:
            return "dark";
    }
    return "system";
}

}  // namespace

std::optional<std::filesystem::path> settings_file_path() {
    std::filesystem::path base;
    // The variable's bytes are taken as UTF-8, hence the detour through u8string.
    if (auto appdata = platform::environment_variable("APPDATA")) {
        base = std::filesystem::path(std::u8string(appdata->begin(), appdata->end()));
    } else if (auto home = platform::environment_variable("HOME")) {
        base = std::filesystem::path(std::u8string(home->begin(), home->end())) / ".config";
    } else {
        return std::nullopt;
    }
    return base / "Vyk Orvel" / "settings.txt";
}

Settings load_settings(Language system_language) {
    Settings settings;
    // Set before anything is read, so the system language holds when there is no usable file or no
    // valid "lang" line.
    settings.language = system_language;
    auto path = settings_file_path();
    if (!path) return settings;
    auto text = read_settings_text(*path);
    // Text that is not valid UTF-8 is dropped as a whole, not line by line.
    if (!text || !is_valid_utf8(*text)) return settings;

    std::string_view rest = *text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without a line feed is still handled: substr took everything up to the end,
        // and the empty rest then stops the loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // Splits at the first "=", so " ocr = 1" gives "ocr" and "1", and a further "=" would
        // belong to the value.
        apply_setting(trim(line.substr(0, equals)), trim(line.substr(equals + 1)), settings);
    }
    return settings;
}

std::string settings_file_text(const Settings& s) {
    const ScanOptions& scan = s.scan_options;
    // to_string has no overload for scoped enumerations, so every value goes through an integer;
    // true and false become 1 and 0.
    auto number = [](auto value) { return std::to_string(static_cast<unsigned long long>(value)); };
    return "details=" + number(s.details) + "\nsource=" + number(scan.source) +
           "\nmode=" + number(scan.mode) + "\ndpi=" + number(scan.dpi) +
           "\npaper=" + number(scan.paper) + "\nlang=" + language_word(s.language) +
           "\ntheme=" + theme_word(s.theme) + "\nquality=" + number(s.quality) +
           "\nautofix=" + number(scan.autofix) + "\nocr=" + number(s.ocr) + "\n";
}

Settings current_settings(const App& app) {
    // Filled by position, so the order must follow the fields of Settings. details and ocr are
    // both bool, and swapping them would still compile.
    return Settings{app.quality, app.scan_options, app.language, app.theme, app.details, app.ocr};
}

void save_settings_if_changed(App& app) {
    Settings current = current_settings(app);
    if (app.saved_settings == current) return;
    if (auto found = settings_file_path()) {
        const std::filesystem::path path = platform::long_path(*found);
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
        // A failed write is not reported and not retried until a value changes again. Only a
        // regular file is rewritten: opening a FIFO of that name would wait for a reader.
        std::filesystem::file_status status = std::filesystem::status(path, ignored);
        // A missing file passes as well, so that the first save can create it.
        if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << settings_file_text(current);
        }
    }
    // Stored even when nothing was written, so the next call with equal values returns at once.
    app.saved_settings = current;
}

}  // namespace vyk
