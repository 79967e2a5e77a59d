/*
 * Turns the target pages by a quarter and carries their annotations along. Points are fractions of
 * the page, so the turn swaps their axes.
 */
#include "main/rotation.h"

#include <algorithm>
#include <memory>

#include "main/app.h"
#include "main/page_list.h"
#include "raster/transform.h"
#include "straighten/thumbnail.h"

namespace vyk {

void rotate_annotations(std::vector<Annotation>& annotations, float width, float height,
                        bool clockwise) {
    // The turned page is `height` pixels wide.
    const float factor = width / std::max(height, 1.0f);
    // Widths are fractions of the page width. On a 2000 × 3000 page the factor is 2000 / 3000, so
    // 0.3 (600 pixels) becomes 0.2 of the new width 3000, again 600 pixels.
    for (Annotation& annotation : annotations) {
        for (Point& p : annotation.points) {
            p = clockwise ? Point{1 - p.y, p.x} : Point{p.y, 1 - p.x};
        }
        annotation.width *= factor;
    }
}

void rotate_selected_pages(App& app, const UiContext& ui, bool clockwise) {
    for (std::size_t index : selected_page_indices(app)) {
        Page& page = app.pages[index];
        // Needs the size before the turn, so it comes before the image is replaced.
        rotate_annotations(page.annotations, float(page.image->width), float(page.image->height),
                           clockwise);
        auto turned = std::make_shared<const PageImage>(rotate_quarter(*page.image, clockwise));
        page.thumbnail = make_thumbnail(ui, *turned);
        page.image = std::move(turned);
        page.view_texture.reset();
        app.modified = true;
    }
    app.selected_annotation.reset();
}

}  // namespace vyk
