/*
 * Prepares a device context for feedback drawn straight onto the view: PrepareBand clips through
 * ClipToDrawingArea first, then sets the raster operation, pen and brush.
 */
#include "tools/Feedback.h"

#include "render/ViewMapping.h"
#include "tools/ToolView.h"

namespace quillet::tools {

void ClipToDrawingArea(ToolView& view, platform::Dc& dc) {
    const render::ViewMapping m = view.mapping();
    const platform::Rect client = view.clientRect();
    // One pixel is added so the clip starts just past the ruler extent.
    dc.intersectClipRect({m.rulerPixelsX() + 1, m.rulerPixelsY() + 1, client.right, client.bottom});
}

void PrepareBand(ToolView& view, platform::Dc& dc) {
    ClipToDrawingArea(view, dc);
    dc.setRasterOp(platform::RasterOp::Not);
    dc.selectPen(platform::Pen{platform::PenStyle::Solid, 0, platform::kBlack});
    dc.selectBrush(platform::Brush::hollow());
}

} // namespace quillet::tools
