#pragma once
#include <string>

#include "annot/annotation.h"

namespace vyk {

// An open text-annotation entry on the page canvas.
struct PendingText {
    std::string text;
    Point anchor;
    bool focus_requested = false;
};

}  // namespace vyk
