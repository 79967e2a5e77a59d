/*
 * Looks up interface texts by their German wording and fills in their placeholders;
 * translate_format goes through translate, so both follow the same fallback rules.
 */
#include "i18n/translate.h"

#include <cstdint>

#include "i18n/language.h"
#include "i18n/translations.h"
#include "i18n/ui_language.h"

namespace vyk {

namespace {

// A linear scan: the table is small, and comparing lengths first rejects almost every row
// without touching its bytes.
std::string_view translate_into(std::uint8_t language, std::string_view key) {
    if (language == static_cast<std::uint8_t>(Language::German)) return key;
    for (const Translation& row : TRANSLATIONS) {
        if (row.german.size() == key.size() && row.german == key) {
            // Any value other than German and English selects French.
            return language == static_cast<std::uint8_t>(Language::English) ? row.english
                                                                            : row.french;
        }
    }
    // The result views the caller's own key, so it must not outlive those characters.
    return key;
}

}  // namespace

std::string_view translate(std::string_view key) {
    return translate_into(UI_LANGUAGE.load(std::memory_order_relaxed), key);
}

std::string translate_format(std::string_view key, std::initializer_list<std::string_view> args) {
    std::string_view rest = translate(key);
    // An upper bound, since placeholders and surplus arguments are counted too; the appends below
    // never reallocate.
    std::size_t size = rest.size();
    for (std::string_view arg : args)
        size += arg.size();
    std::string result;
    result.reserve(size);
    for (std::string_view arg : args) {
        const std::size_t placeholder = rest.find("{}");
        if (placeholder == std::string_view::npos) break;
        result.append(rest.substr(0, placeholder));
        result.append(arg);
        // The search resumes behind the filled placeholder: "{} / {}" with "2" and "5" gives "2 /
        // 5".
        rest.remove_prefix(placeholder + 2);
    }
    result.append(rest);
    return result;
}

}  // namespace vyk
