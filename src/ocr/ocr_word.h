#pragma once
#include <string>

namespace vyk {

// One recognised word; its box is page-normalised like an annotation (x to the right, y
// downwards, 0 to 1).
struct OcrWord {
    std::string text;  // trimmed, never empty, UTF-8
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

}  // namespace vyk
