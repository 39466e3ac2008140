/*
 * Completes the one-drag tools with their geometry: each shape supplies its Shift constraint, its
 * band and the final geometry as functions of the press point and the last point. They keep
 * nothing between calls, so drawing the same band twice with the same points cancels it.
 */
#include "tools/ShapeTools.h"

#include "tools/MouseRouting.h"

namespace quillet::tools {

using model::Point;

void LineTool::constrain(Point anchor, Point& point, bool shift) const {
    ConstrainLine(anchor, point, shift);
}

void LineTool::drawShape(const render::ViewMapping& m, platform::Dc& dc, Point anchor, Point last) const {
    DrawLineBand(m, dc, anchor, last);
}

model::Geometry LineTool::geometry(Point anchor, Point last) const {
    return model::LineGeometry{anchor, last};
}

void BoxShapeTool::constrain(Point anchor, Point& point, bool shift) const {
    ConstrainSquare(anchor, point, shift);
}

model::Geometry BoxShapeTool::geometry(Point anchor, Point last) const {
    // Orders the corners whichever way the drag went: a press at (300, 200) released at (100, 50)
    // gives 100 to 300 across and 50 to 200 down.
    return model::BoxGeometry{model::NormalisedBox(anchor, last)};
}

void RectangleTool::drawShape(const render::ViewMapping& m, platform::Dc& dc, Point anchor,
                              Point last) const {
    DrawBoxBand(m, dc, model::NormalisedBox(anchor, last));
}

void RoundedRectTool::drawShape(const render::ViewMapping& m, platform::Dc& dc, Point anchor,
                                Point last) const {
    DrawRoundedBoxBand(m, dc, model::NormalisedBox(anchor, last));
}

void CircleTool::drawShape(const render::ViewMapping& m, platform::Dc& dc, Point anchor, Point last) const {
    DrawEllipseBand(m, dc, model::NormalisedBox(anchor, last));
}

} // namespace quillet::tools
