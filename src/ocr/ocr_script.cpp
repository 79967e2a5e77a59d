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
std::string_view list_separator() {
    return platform::SCRIPT_HOST == platform::ScriptHost::PowerShell ? ", " : " ";
}

}  // namespace

std::string_view ocr_script_template() {
    return {reinterpret_cast<const char*>(script_ocr), script_ocr_size};
}

std::string fill_ocr_script(std::string_view script, std::string_view language,
                            std::span<const std::string> paths) {
    std::string lang(language);
    std::erase(lang, '\'');
    std::string files;
    for (const std::string& path : paths) {
        if (!files.empty()) files += list_separator();
        files.append("'").append(escape_for_script(path)).append("'");
    }
    const Placeholder placeholders[] = {
        {"@@LANG@@", escape_for_script(lang)},
        {"@@FILES@@", std::move(files)},
    };
    return fill_placeholders(script, placeholders);
}

}  // namespace vyk
