#include "support/wine.h"

#ifdef _WIN32
#include <windows.h>
#endif

// Wine's ntdll exports wine_get_version; Windows' own does not.
bool running_under_wine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
