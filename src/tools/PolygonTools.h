#pragma once
// The tools that make point lists: Polygon, Segment and Bezier collect one vertex per click,
// OpenCurve and ClosedCurve one point per mouse move of a freehand drag. Both draw their
// feedback as inverting line bands straight onto the view's pixels; the bands stay until the
// new object's area is repainted.

#include "model/Geometry.h"
#include "model/ObjectOperations.h"
#include "model/ObjectType.h"
#include "tools/ShapeTool.h"
#include "tools/Tool.h"

#include <span>
#include <vector>

namespace quillet::tools {

// The smallest rectangle holding every point, edges included; points is not empty.
model::Rect PointListBounds(std::span<const model::Point> points);

// Adds a point to a collection. A collection that already holds the most points a point list can
// take (model::kMaxPointCount), or that cannot grow for want of memory, beeps and drops the
// point; returns whether it was added.
bool AppendCollectedPoint(ToolView& view, std::vector<model::Point>& points, model::Point p);

// Ends a collection. With two points or more, makes the object of the type (8 to 12) at the front
// of the list with the points in collection order, their bounding box, the current fill and pen;
// repaints its area, makes it the single selection, marks the document changed and records the
// creation for Undo. With fewer, repaints the area the bands covered and makes nothing. When the
// object cannot be made (see CreateShape), shows "Out Of Memory" and leaves the document unchanged.
void CreatePointListObject(ToolView& view, model::ObjectType type, std::vector<model::Point> points);

// Polygon, Segment and Bezier: the press starts the first segment, its release fixes the first
// vertex, and every further click fixes the vertex before it. A double click ends with its own
// position as the last vertex, a click on the first vertex ends without repeating it, and a
// release outside the view's client area ends without adding its position. The capture is held
// from the first press to the end; presses in between are ignored.
class PolygonClickTool final : public Tool {
public:
    enum class State { Idle, FirstSegment, Collecting };

    // type is Polygon, Segment or Bezier.
    explicit PolygonClickTool(model::ObjectType type) : m_type(type) {}

    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    void leftUp(ToolView& view, const ToolPoints& p) override;
    void leftDoubleClick(ToolView& view, const ToolPoints& p) override;
    // The segments fixed so far go with the repaint of the area they span.
    void cancel(ToolView& view) override;

    State state() const { return m_state; }

private:
    void release(ToolView& view, const ToolPoints& p, bool doubleClick);

    model::ObjectType m_type;
    State m_state = State::Idle;
    std::vector<model::Point> m_points;
    model::Point m_first;   // F
    model::Point m_anchor;  // A, the last fixed vertex, appended at the next release
    model::Point m_current; // C, the point of the last move
};

// OpenCurve and ClosedCurve: every mouse move of one drag to a new point adds it; the release
// makes the object.
class FreehandTool final : public Tool {
public:
    enum class State { Idle, Drawing };

    // type is OpenCurve or ClosedCurve.
    explicit FreehandTool(model::ObjectType type) : m_type(type) {}

    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    void leftUp(ToolView& view, const ToolPoints& p) override;
    // The stroke goes with the repaint of the area it spans.
    void cancel(ToolView& view) override;

    State state() const { return m_state; }

private:
    model::ObjectType m_type;
    State m_state = State::Idle;
    std::vector<model::Point> m_points;
    model::Point m_current;
};

} // namespace quillet::tools
