#pragma once
// The visible grid: single black pixels every quarter inch on both axes.

#include "model/Geometry.h"
#include "platform/Dc.h"
#include "view/ViewGeometry.h"

namespace quillet::view {

inline constexpr int kGridDotSpacing = 360;

// Dots from one step before the origin to the client area's right and bottom edges (client, in
// LogicalUnits); dc's clipping (the drawing area, the page, the area being repainted) hides the
// ones outside.
void PaintGrid(const ViewGeometry& view, platform::Dc& dc, const model::Rect& client);

} // namespace quillet::view
