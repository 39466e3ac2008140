#pragma once
// One repaint of a drawing view, in the order the picture is built: rulers with the page edges and
// ruler marks, then within the drawing area the grid, the objects back to front with the handles
// of selected objects, and the handles of a multiple selection.

#include "platform/Dc.h"
#include "render/RenderContext.h"
#include "view/ViewGeometry.h"

namespace quillet::view {

// The paint filter: the update rectangle (pixels, right and bottom exclusive) grown by 5 pixels
// on every side and mapped to LogicalUnits.
model::Rect PaintFilter(const render::ViewMapping& mapping, const platform::Rect& update);

// Paints context.document into dc, which the caller has limited to the area being repainted and
// erased; update is that area's bounding rectangle. drawRulerMarks: the marks are redrawn with the
// rulers (their show count is positive and the view has the focus). Leaves dc's clipping reduced.
void PaintView(const render::RenderContext& context, const ViewGeometry& view, platform::Dc& dc,
               const platform::Rect& update, bool drawRulerMarks);

} // namespace quillet::view
