#include "platform/arguments.h"

#include <fstream>
#include <iterator>

namespace vyk {

namespace platform {
// Linux keeps the arguments of the running process, each ended by a NUL byte, in
// /proc/self/cmdline; reading them there lets any part of the program look at them.
std::vector<std::string> process_arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        arguments.emplace_back(all, start, end - start);
        start = end + 1;
    }
    return arguments;
}
}  // namespace platform

}  // namespace vyk
