#pragma once
// The road of a mouse message from the view to the active tool: the position mapped to
// LogicalUnits, clamped to the page and snapped to the grid, the ruler marks following the mouse,
// the in-place edit ended on a left press, the right button taking the window back to the Pointer
// tool, and the message handed to the tool with the points it works with. Also what every tool
// shares while it drags: autoscroll and the Shift constraints.

#include "model/Geometry.h"
#include "platform/DcTypes.h"
#include "tools/GridSnap.h"
#include "tools/MouseMessage.h"
#include "tools/Tool.h"
#include "tools/ToolId.h"

namespace quillet::tools {

class ToolController;
class ToolView;

// The points of a message as the routing works them out, before a tool sees them.
ToolPoints MapMousePoint(ToolView& view, const MouseMessage& message);

// Which points a tool is handed: all tools get the snapped point; the Pointer tool also the clamped
// one and the polygon and curve tools the unclamped one. A point a tool is not given carries the
// snapped point.
ToolPoints PointsForTool(ToolId tool, const ToolPoints& points);

// Whether a right press takes the window back to the Pointer tool: the creating tools do so while
// no drag holds the capture, the ArrowHandle tool always, the Pointer tool never.
bool RightPressSelectsPointer(ToolId tool, bool dragActive);

// Routes one mouse message of an unlocked view to the view's active tool (the palette's), through
// the window's tools. The view has already taken the keyboard focus on a left press.
void RouteViewMouse(ToolView& view, const ToolController& tools, const MouseMessage& message);

// Called by the tools on every drag move with the move's logical point: scrolls the view towards a
// point outside the visible area and, when that moved it, posts a mouse move so that the view keeps
// scrolling while the mouse stays outside.
void AutoScrollToPoint(ToolView& view, model::Point point);

// With Shift held, makes the box from anchor to point a square as large as its larger extent.
void ConstrainSquare(model::Point anchor, model::Point& point, bool shift);
// With Shift held, makes the line from anchor to point vertical, horizontal or diagonal, whichever
// is nearest.
void ConstrainLine(model::Point anchor, model::Point& point, bool shift);

} // namespace quillet::tools
