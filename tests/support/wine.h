#pragma once
// The Windows build's tests also run under Wine, whose powershell.exe is a stub: the PowerShell
// scripts (and with them WIA scanning and the Windows OCR engine) cannot run there.

#include <gtest/gtest.h>

namespace vyk {

// Whether this Windows program runs under Wine; always false on other systems.
bool running_under_wine();

// Skips the rest of the current test where the built-in scripts cannot run.
#define SKIP_WITHOUT_SCRIPT_HOST()                                                           \
    do {                                                                                     \
        if (running_under_wine())                                                            \
            GTEST_SKIP() << "needs Windows PowerShell with WIA and the Windows OCR engine; " \
                            "Wine's powershell.exe is a stub";                               \
    } while (false)

// Whether this system's SVG rasteriser draws at all: Wine's Direct2D has no SVG renderer, and
// there the icons are missing.
bool svg_renderer_available();

#define SKIP_WITHOUT_SVG_RENDERER()                                                 \
    do {                                                                            \
        if (!svg_renderer_available())                                              \
            GTEST_SKIP() << "this system draws no SVG (Wine's Direct2D has no SVG " \
                            "renderer); the icons are missing there";               \
    } while (false)

}  // namespace vyk
