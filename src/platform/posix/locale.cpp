#include "platform/locale.h"

#include "platform/environment.h"

namespace vyk {

namespace platform {
// POSIX names the preferred languages in LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES
// and LANG; the first one that is set and not empty wins, and of a list its first entry.
std::optional<std::string> preferred_ui_language() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = environment_variable(name);
        if (!value || value->empty()) continue;
        std::string first = value->substr(0, value->find(':'));
        if (first.empty()) continue;
        // "C" and "POSIX" name no language.
        if (first == "C" || first.starts_with("C.") || first == "POSIX") return std::nullopt;
        return first;
    }
    return std::nullopt;
}
}  // namespace platform

}  // namespace vyk
