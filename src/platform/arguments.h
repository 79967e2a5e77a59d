#pragma once
#include <string>
#include <vector>

namespace vyk {

namespace platform {
// The process's command-line arguments as UTF-8 texts, the program's own path first. Any thread.
std::vector<std::string> process_arguments();
}  // namespace platform

}  // namespace vyk
