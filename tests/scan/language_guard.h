#pragma once
// Lets a test choose the user-interface language and puts the process-wide value back.

#include <cstdint>

#include "i18n/language.h"
#include "i18n/ui_language.h"

namespace vyk {

class LanguageGuard {
  public:
    explicit LanguageGuard(Language language) : saved_(UI_LANGUAGE.load()) { use(language); }
    ~LanguageGuard() { UI_LANGUAGE.store(saved_); }
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;
    static void use(Language language) { UI_LANGUAGE.store(static_cast<std::uint8_t>(language)); }

  private:
    std::uint8_t saved_;
};

}  // namespace vyk
