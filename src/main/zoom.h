#pragma once
// The zoom of the page view: its mode, the ladder of factors the zoom commands step along, and
// the page's zoom range. Factors are screen points per PDF point.

#include <array>

namespace vyk {

struct App;
struct Page;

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

using PageSize = std::array<float, 2>;  // width, height in PDF points

// The largest factor a page can be shown at.
inline constexpr float MAX_ZOOM = 30.0f;
// Twice the margin the page canvas keeps around the page, in points.
inline constexpr float PAGE_MARGINS = 52.0f;

// The page's size in PDF points, from its full image and its resolution; a resolution below 1
// or not a number counts as 1 dpi.
PageSize page_size_points(const Page& page);

// The smallest factor: the page's longer side 16 points on screen, kept within 0.05 … 1.0.
float zoom_lower_limit(PageSize page);

// The factor that fits the page with its margins into an area of `width` × `height` points;
// at least 0.01.
float fit_factor(float width, float height, PageSize page);

// The factor the page is shown at: the fit factor, or the manual one within the page's range.
float shown_factor(Zoom zoom, float fit, PageSize page);

// The factor the status bar shows and the zoom commands start from: as stored, not limited.
float current_factor(const App& app);

// One step up or down the ladder from the current factor, within the range of the page of
// App.page_size_pt; the result is a manual zoom.
void zoom_in(App& app);
void zoom_out(App& app);

}  // namespace vyk
