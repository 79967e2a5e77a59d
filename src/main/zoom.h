#pragma once
#include <array>

namespace vyk {

// The zoom mode of the page view: Fit, or a manual factor (1.0 = one screen point per PDF point).
struct Zoom {
    enum class Mode : unsigned char { Fit = 0, Manual = 1 } mode = Mode::Fit;
    float factor = 1.0f;  // meaningful for Manual only
    static Zoom fit() { return {}; }
    static Zoom manual(float factor) { return {Mode::Manual, factor}; }
    bool is_fit() const { return mode == Mode::Fit; }
};

inline constexpr std::array<float, 19> ZOOM_STEPS = {0.05f, 0.1f,  0.15f, 0.2f,  0.3f, 0.4f, 0.5f,
                                                     0.75f, 1.0f,  1.5f,  2.0f,  3.0f, 4.0f, 6.0f,
                                                     8.0f,  10.0f, 15.0f, 20.0f, 30.0f};

}  // namespace vyk
