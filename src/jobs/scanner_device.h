#pragma once
#include <string>

namespace vyk {

// A scanner found by discovery; the id "demo" marks the demo scanner.
struct ScannerDevice {
    std::string id;
    std::string name;
    bool operator==(const ScannerDevice&) const = default;
};

}  // namespace vyk
