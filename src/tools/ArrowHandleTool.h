#pragma once
// The ArrowHandle tool: on the single selected Polygon, Segment or Bezier, a click on a segment
// inserts a vertex there and a click on a vertex removes it, never leaving fewer than three. The
// object is chosen beforehand with the Pointer tool; this tool neither selects nor holds the
// capture, and keeps nothing between messages.

#include "model/Geometry.h"
#include "tools/Tool.h"

#include <cstddef>

namespace quillet::tools {

// What a point is over on the selected point list.
struct PointListHit {
    enum class Kind { None, Vertex, Segment };
    Kind kind = Kind::None;
    // Vertex i, or the segment from point i to point i + 1; for a Polygon, segment n - 1 is the
    // closing one from the last point back to the first.
    std::size_t index = 0;
};

// The vertex whose handle square holds p, first in list order; else the first segment a line hit
// test finds near p. Only the single selected Polygon, Segment or Bezier is looked at.
PointListHit FindPointListHit(ToolView& view, model::Point p);

class ArrowHandleTool final : public Tool {
public:
    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    // Replaces the undo record with the selection as it is, whether or not the click changes
    // anything, then inserts or removes the vertex.
    void leftUp(ToolView& view, const ToolPoints& p) override;
    void leftDoubleClick(ToolView& view, const ToolPoints& p) override;
    void rightDown(ToolView& view, const ToolPoints& p) override;
};

} // namespace quillet::tools
