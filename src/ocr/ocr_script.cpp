#include "ocr/ocr_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/script_host.h"
#include "scan/powershell.h"

namespace vyk {

extern const std::uint8_t script_ocr[];
extern const std::size_t script_ocr_size;

namespace {
// What stands between the quoted paths: PowerShell's array comma inside @( ), or the blank
// between the words of a shell command.
std::string_view list_separator(platform::ScriptHost host) {
    return host == platform::ScriptHost::PowerShell ? ", " : " ";
}

}  // namespace

std::string_view ocr_script_template() {
    return {reinterpret_cast<const char*>(script_ocr), script_ocr_size};
}

std::string fill_ocr_script(std::string_view script, std::string_view language,
                            std::span<const std::string> paths, platform::ScriptHost host) {
    std::string lang(language);
    std::erase(lang, '\'');
    std::string files;
    for (const std::string& path : paths) {
        if (!files.empty()) files += list_separator(host);
        files.append("'").append(escape_for_script(path, host)).append("'");
    }
    const Placeholder placeholders[] = {
        {"@@LANG@@", escape_for_script(lang, host)},
        {"@@FILES@@", std::move(files)},
    };
    return fill_placeholders(script, placeholders);
}

std::optional<std::vector<OcrBatch>> plan_ocr_batches(std::string_view script,
                                                      std::string_view language,
                                                      std::span<const std::string> paths,
                                                      std::size_t limit,
                                                      platform::ScriptHost host) {
    // Measured on the very command the runner would build, so the split needs no estimate. The
    // size grows with every path, so the largest batch that fits is found by halving.
    auto fits = [&](std::size_t first, std::size_t count) {
        std::string filled = fill_ocr_script(script, language, paths.subspan(first, count), host);
        return command_size(script_command(filled, host), host) <= limit;
    };
    if (paths.empty()) {
        if (!fits(0, 0)) return std::nullopt;
        return std::vector<OcrBatch>{{0, 0}};
    }
    std::vector<OcrBatch> batches;
    for (std::size_t first = 0; first < paths.size();) {
        if (!fits(first, 1)) return std::nullopt;
        std::size_t fitting = 1;                          // known to fit
        std::size_t too_many = paths.size() - first + 1;  // known not to fit, or beyond the end
        while (too_many - fitting > 1) {
            std::size_t middle = fitting + (too_many - fitting) / 2;
            (fits(first, middle) ? fitting : too_many) = middle;
        }
        batches.push_back({first, fitting});
        first += fitting;
    }
    return batches;
}

}  // namespace vyk
