#pragma once
#include <string>

#include "annot/annotation.h"

// An open text-annotation entry on the page canvas.
struct PendingText {
    std::string text;
    Point anchor;
    bool focus_requested = false;
};
