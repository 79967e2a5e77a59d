#pragma once
// Screenshot mode's last step: the captured window picture goes to the file named on the
// command line, and the window closes.

#include <string>

#include "ui_port/ui_context.h"

namespace vyk {

// Writes `image` to `path` in the format its extension names (PNG, TIFF or BMP; a JPEG or GIF
// name leaves an empty file, no known extension writes nothing), then closes the window. Every
// failure is ignored: the window closes whether or not the file was written.
void write_screenshot(const std::string& path, const UiContext& ui, const CapturedImage& image);

}  // namespace vyk
