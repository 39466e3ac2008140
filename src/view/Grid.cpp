/*
 * Stamps one-pixel dots at multiples of the spacing, mapping each to device pixels separately so
 * that rounding never accumulates.
 */
#include "view/Grid.h"

namespace quillet::view {

void PaintGrid(const ViewGeometry& view, platform::Dc& dc, const model::Rect& client) {
    const render::ViewMapping& m = view.mapping;
    // Division truncates: origin 800 gives (2 - 1) * 360 = 360.
    const int firstX = (m.originX / kGridDotSpacing - 1) * kGridDotSpacing;
    const int firstY = (m.originY / kGridDotSpacing - 1) * kGridDotSpacing;
    for (int x = firstX; x <= client.right; x += kGridDotSpacing) {
        for (int y = firstY; y <= client.bottom; y += kGridDotSpacing) {
            const render::DevicePoint p = m.LogicalToDevice(x, y);
            dc.patBlt({p.x, p.y, p.x + 1, p.y + 1}, platform::BlitOp::Blackness);
        }
    }
}

} // namespace quillet::view
