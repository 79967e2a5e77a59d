#include "platform/arguments.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/windows/wide.h"

namespace vyk {

namespace platform {
// The command line as the system keeps it, split by the system's own rules (quotes and
// backslashes), in UTF-16, so no argument is narrowed through the ANSI code page.
std::vector<std::string> process_arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!wide) return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(windows::narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}
}  // namespace platform

}  // namespace vyk
