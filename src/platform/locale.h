#pragma once
#include <optional>
#include <string>

namespace vyk {

namespace platform {
// The user's first preferred UI language as a tag such as "de-DE" or "fr_CA.UTF-8"; none when
// the system names none.
std::optional<std::string> preferred_ui_language();
}  // namespace platform

}  // namespace vyk
