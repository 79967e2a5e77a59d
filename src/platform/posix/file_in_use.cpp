#include "platform/file_in_use.h"

namespace vyk {

namespace platform {
bool file_in_use(const std::filesystem::path&) {
    return false;
}
}  // namespace platform

}  // namespace vyk
