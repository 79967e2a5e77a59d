#pragma once
// The small box over the page view while background work runs: a spinner, a line naming the
// job and, during a scan, the button that cancels it. The page view places it and wraps it in
// its frame.

#include <imgui.h>

#include "jobs/cancel_flag.h"

namespace vyk {

// The frame the page view draws around the overlay, in points.
inline constexpr float BUSY_OVERLAY_MARGIN_PT = 18.0f;
inline constexpr float BUSY_OVERLAY_ROUNDING_PT = 10.0f;

// The content, exactly 220 points wide, every item centred. Writes only the cancel flag.
void busy_overlay(bool ocr, bool scanning, const CancelFlag& cancel_flag, bool saving);

// The spinner, the text and, while scanning, the cancel button, starting at the left edge
// `left` of a column `width` wide (screen coordinates).
void busy_overlay_content(bool ocr, bool scanning, const CancelFlag& cancel_flag, bool saving,
                          float left, float width);

}  // namespace vyk
