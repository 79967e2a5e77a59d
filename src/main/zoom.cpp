#include "main/zoom.h"

#include <algorithm>
#include <cmath>

#include "main/app.h"

namespace vyk {

namespace {

// At the smallest zoom the page's longer side measures this many points on screen.
constexpr float SMALLEST_PAGE_SIDE = 16.0f;
constexpr float SMALLEST_FIT = 0.01f;

// The current factor to three decimals, and anything within half a percent of 100 % as
// exactly 1, so that a fit factor a hair off 1 does not make 100 % the next step.
float snapped(float factor) {
    const double rounded = std::round(double(factor) * 1000.0) / 1000.0;
    if (rounded >= double(0.995f) && rounded <= double(1.005f)) return 1.0f;
    return float(rounded);
}

}  // namespace

PageSize page_size_points(const Page& page) {
    const float dpi = std::isnan(page.dpi) ? 1.0f : std::max(page.dpi, 1.0f);
    const float w = page.image ? float(page.image->width) : 0.0f;
    const float h = page.image ? float(page.image->height) : 0.0f;
    return {w / dpi * 72.0f, h / dpi * 72.0f};
}

float zoom_lower_limit(PageSize page) {
    const float limit = std::min(SMALLEST_PAGE_SIDE / std::max(page[0], 1.0f),
                                 SMALLEST_PAGE_SIDE / std::max(page[1], 1.0f));
    return std::clamp(limit, 0.05f, 1.0f);
}

float fit_factor(float width, float height, PageSize page) {
    const float fit = std::min((width - PAGE_MARGINS) / page[0], (height - PAGE_MARGINS) / page[1]);
    // A page of no size (a quotient that is infinite or not a number) fits at the minimum too.
    return std::isfinite(fit) && fit > SMALLEST_FIT ? fit : SMALLEST_FIT;
}

float shown_factor(Zoom zoom, float fit, PageSize page) {
    if (zoom.is_fit()) return fit;
    return std::min(MAX_ZOOM, std::max(zoom_lower_limit(page), zoom.factor));
}

float current_factor(const App& app) {
    return app.zoom.is_fit() ? app.fit_zoom : app.zoom.factor;
}

void zoom_in(App& app) {
    const float c = snapped(current_factor(app));
    const auto next = std::upper_bound(ZOOM_STEPS.begin(), ZOOM_STEPS.end(), c);
    const float step = next != ZOOM_STEPS.end() ? *next : c;
    app.zoom = Zoom::manual(std::min(MAX_ZOOM, std::max(zoom_lower_limit(app.page_size_pt), step)));
}

void zoom_out(App& app) {
    const float c = snapped(current_factor(app));
    const auto below = std::lower_bound(ZOOM_STEPS.begin(), ZOOM_STEPS.end(), c);
    const float step = below != ZOOM_STEPS.begin() ? *std::prev(below) : c;
    app.zoom = Zoom::manual(std::max(zoom_lower_limit(app.page_size_pt), step));
}

}  // namespace vyk
