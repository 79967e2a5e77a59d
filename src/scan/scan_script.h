#pragma once
// Filling the scan script's placeholders for one run.

#include <string>
#include <string_view>

#include "scan/scan_options.h"

namespace vyk {

// The local time as HHMMSS followed directly by the process id: names the run's folder and
// page files.
std::string scan_stamp();

// The folder name of a run inside the application's temporary folder.
std::string scan_folder_name(std::string_view stamp);

// The script with every placeholder replaced, one placeholder after the other. Texts are
// escaped for the single-quoted literals they stand in, so no value can change what the
// script does.
std::string fill_scan_script(std::string_view script, std::string_view device_id,
                             std::string_view folder, std::string_view stamp,
                             const ScanOptions& options);

}  // namespace vyk
