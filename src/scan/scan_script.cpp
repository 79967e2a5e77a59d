/*
 * Turns one run's scan options into the text values the scan script expects and puts them into the
 * script. The stamp is made first, because the folder name is built from it and both go into the
 * script along with the options. Nothing is kept between calls.
 */
#include "scan/scan_script.h"

#include <array>
#include <charconv>
#include <ctime>

#include "platform/process_id.h"
#include "scan/powershell.h"

namespace vyk {

namespace {
// WIA "Data Type" and "Current Intent" by colour mode.
constexpr std::array<char, 3> DATA_TYPES = {'3', '2', '0'};
constexpr std::array<char, 3> INTENTS = {'1', '2', '4'};

struct PaperInches {
    float width;
    float height;
};
// Indexed by the value of PaperSize, so the rows must keep that enum's order.
constexpr std::array<PaperInches, 4> PAPER_INCHES = {{
    {0.0f, 0.0f},     // Auto: the driver's own area
    {8.27f, 11.69f},  // A4
    {5.83f, 8.27f},   // A5
    {8.5f, 11.0f},    // US Letter
}};

std::string two_decimals(float value) {
    std::array<char, 32> buffer;
    // to_chars ignores the locale, so the decimal separator is a point even where the system uses
    // a comma: 8.27f gives "8.27", Auto's zero "0.00".
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::fixed, 2);
    // to_chars writes no terminating zero; result.ptr marks the end.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string scan_stamp() {
    std::tm local = platform::local_time_now();
    std::array<char, 16> clock;
    std::size_t length = std::strftime(clock.data(), clock.size(), "%H%M%S", &local);
    // At 09:05:07 in process 4312 this gives "0905074312".
    return std::string(clock.data(), length) + std::to_string(platform::process_id());
}

std::string scan_folder_name(std::string_view stamp) {
    return "ScanResultsTemp_" + std::string(stamp);
}

std::string fill_scan_script(std::string_view script, std::string_view device_id,
                             std::string_view folder, std::string_view stamp,
                             const ScanOptions& options) {
    // Grayscale is 1, which picks '2' from both tables; a new colour mode needs an entry in each.
    auto mode = std::size_t(options.mode);
    const PaperInches& paper = PAPER_INCHES[std::size_t(options.paper)];
    const Placeholder placeholders[] = {
        {"@@DEVID@@", escape_for_script(device_id)},
        {"@@DIR@@", escape_for_script(folder)},
        {"@@STAMP@@", escape_for_script(stamp)},
        {"@@DPI@@", std::to_string(options.dpi)},
        {"@@DATATYPE@@", std::string(1, DATA_TYPES[mode])},
        {"@@INTENT@@", std::string(1, INTENTS[mode])},
        {"@@FEEDER@@", options.source == ScanSource::Feeder ? "1" : "0"},
        {"@@WIN@@", two_decimals(paper.width)},
        {"@@HIN@@", two_decimals(paper.height)},
    };
    return fill_placeholders(script, placeholders);
}

}  // namespace vyk
