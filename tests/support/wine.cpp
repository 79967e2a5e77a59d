/*
 * Probes the running system for what tests may have to skip: an export that marks Wine, and a
 * trial rendering of a tiny SVG.
 */
#include "support/wine.h"

#include "toolkit/svg_rasterizer.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace vyk {

// Wine's ntdll exports wine_get_version; Windows' own does not.
bool running_under_wine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

bool svg_renderer_available() {
    // The trial runs once per process, at the first call; later calls reuse the result.
    static const bool available =
        rasterize_svg(
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"><rect width="4" height="4"/></svg>)",
            4, 4)
            .has_value();
    return available;
}

}  // namespace vyk
