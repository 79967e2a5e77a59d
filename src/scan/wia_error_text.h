#pragma once
#include <string>
#include <string_view>

namespace vyk {

// The user-visible text, in the current language, for a script's "ERROR|code|detail": a
// friendly sentence for the WIA conditions a user can act on, else a generic one with the
// detail, or with the code when there is no detail. Never fails.
std::string wia_error_text(std::string_view code, std::string_view detail);

}  // namespace vyk
