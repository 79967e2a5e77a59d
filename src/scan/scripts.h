#pragma once
// The built-in scripts, embedded at build time from assets/scripts/: the PowerShell scripts on
// Windows, their shell twins elsewhere. Both speak the same line protocol.

#include <string_view>

namespace vyk {

// Lists the scanners; no placeholders.
extern const std::string_view DEVICE_LIST_SCRIPT;
// Scans with the placeholders @@DEVID@@, @@DIR@@, @@STAMP@@, @@DPI@@, @@DATATYPE@@, @@INTENT@@,
// @@FEEDER@@, @@WIN@@ and @@HIN@@.
extern const std::string_view SCAN_SCRIPT;

}  // namespace vyk
