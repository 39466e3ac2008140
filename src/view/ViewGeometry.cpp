/*
 * Derives the visible logical area and the drawing clip from a view's mapping and client size.
 */
#include "view/ViewGeometry.h"

namespace quillet::view {

model::Rect ViewGeometry::clientLogical() const {
    const model::Point a = mapping.DeviceToLogical(0, 0);
    const model::Point b = mapping.DeviceToLogical(client.width, client.height);
    return {a.x, a.y, b.x, b.y};
}

void ClipToDrawingArea(const ViewGeometry& view, platform::Dc& dc) {
    const int left = view.mapping.rulerPixelsX();
    const int top = view.mapping.rulerPixelsY();
    // Intersecting can only shrink the clip, so exclusions made earlier stay in force.
    dc.intersectClipRect({left + 1, top + 1, view.client.width, view.client.height});
}

} // namespace quillet::view
