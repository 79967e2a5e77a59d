/*
 * Presents the embedded script bytes as text views without copying them; each length comes from
 * the size constant beside its array, so no terminating zero is needed.
 */
#include "scan/scripts.h"

#include <cstddef>
#include <cstdint>

namespace vyk {

extern const std::uint8_t script_device_list[];
extern const std::size_t script_device_list_size;
extern const std::uint8_t script_scan[];
extern const std::size_t script_scan_size;

const std::string_view DEVICE_LIST_SCRIPT(reinterpret_cast<const char*>(script_device_list),
                                          script_device_list_size);
const std::string_view SCAN_SCRIPT(reinterpret_cast<const char*>(script_scan), script_scan_size);

}  // namespace vyk
