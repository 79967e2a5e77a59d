#pragma once

namespace vyk {

namespace platform {
// Whether the system asks applications for dark visuals (false when it says nothing).
bool system_prefers_dark();
}  // namespace platform

}  // namespace vyk
