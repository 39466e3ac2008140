/*
 * Turns a mouse message in client pixels into page coordinates and passes it to the active tool.
 * RouteViewMouse drives the sequence: it maps the position, updates the ruler marks, ends a text
 * edit on a left press, dispatches the points the tool is meant to see and finally may change the
 * tool. The code keeps no state of its own; what it changes lives in the view and its document.
 * Tools call the autoscroll and Shift helpers while they drag.
 */
#include "tools/MouseRouting.h"

#include "model/DrawingDocument.h"
#include "tools/ToolController.h"
#include "tools/ToolView.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace quillet::tools {

using model::Word;

namespace {

// The signed step of d towards the side of delta.
int Towards(int delta, int d) {
    return delta < 0 ? -d : d;
}

// A negative id converts to a very large unsigned number, so the one comparison in RouteViewMouse
// rejects ids below and above the range.
std::size_t Index(ToolId id) {
    return static_cast<std::size_t>(id);
}

} // namespace

ToolPoints MapMousePoint(ToolView& view, const MouseMessage& message) {
    ToolPoints p;
    p.unclamped = view.mapping().DeviceToLogical(message.device.x, message.device.y);
    p.clamped = {Word(std::clamp<int>(p.unclamped.x, 0, view.pageWidth())),
                 Word(std::clamp<int>(p.unclamped.y, 0, view.pageHeight()))};
    p.snapped = p.clamped;
    if (view.document().snapToGrid != 0) {
        // Clamping has already made the values non-negative, so truncation rounds to the nearest
        // grid line: 134 gives 179 / 90 = 1 and snaps to 90, 135 gives 180 / 90 = 2 and snaps to
        // 180.
        p.snapped = {Word(SnapToGrid(p.clamped.x)), Word(SnapToGrid(p.clamped.y))};
    }
    p.shift = message.shift;
    p.control = message.control;
    p.leftHeld = message.left;
    return p;
}

ToolPoints PointsForTool(ToolId tool, const ToolPoints& points) {
    ToolPoints given = points;
    switch (tool) {
    case ToolId::Pointer:
        given.unclamped = points.snapped;
        break;
    case ToolId::Polygon:
    case ToolId::Segment:
    case ToolId::Bezier:
    case ToolId::OpenCurve:
    case ToolId::ClosedCurve:
        given.clamped = points.snapped;
        break;
    default:
        given.clamped = points.snapped;
        given.unclamped = points.snapped;
        break;
    }
    return given;
}

bool RightPressSelectsPointer(ToolId tool, bool dragActive) {
    if (tool == ToolId::Pointer) {
        return false;
    }
    if (tool == ToolId::ArrowHandle) {
        return true; // it holds no capture, so there is no drag to wait for
    }
    return !dragActive;
}

void RouteViewMouse(ToolView& view, const ToolController& tools, const MouseMessage& message) {
    const ToolPoints points = MapMousePoint(view, message);
    model::DrawingDocument& doc = view.document();
    if (message.kind == MouseEvent::Move) {
        view.hideRulerMarks();
        doc.rulerMarkX = std::max(points.snapped.x, doc.originX);
        doc.rulerMarkY = std::max(points.snapped.y, doc.originY);
        view.showRulerMarks();
    }
    // The edit ends before the press is dispatched, so the tool works on the document as the edit
    // left it.
    if (message.kind == MouseEvent::LeftDown) {
        view.endTextEdit();
    }
    const ToolId active = view.activeTool();
    if (Index(active) >= static_cast<std::size_t>(kToolCount)) {
        return;
    }
    // Decided before the dispatch, because the tool's own handler may end its drag on this press;
    // the switch itself waits until the old tool has had the message.
    const bool backToPointer =
        message.kind == MouseEvent::RightDown && RightPressSelectsPointer(active, view.toolDrag().active());
    tools.dispatch(active, view, message.kind, PointsForTool(active, points));
    if (backToPointer) {
        view.selectTool(ToolId::Pointer);
    }
}

void AutoScrollToPoint(ToolView& view, model::Point p) {
    const render::ViewMapping m = view.mapping();
    const platform::Rect client = view.clientRect();
    const model::Point corner = m.DeviceToLogical(client.right, client.bottom);
    const int left = m.originX;
    const int top = m.originY;
    bool moved = false;
    if (p.x > corner.x) {
        moved = view.scrollBy(Axis::Horizontal, p.x - corner.x);
    } else if (p.x < left) {
        moved = view.scrollBy(Axis::Horizontal, p.x - left);
    }
    // When the point lies outside vertically, that scroll's answer alone decides.
    if (p.y > corner.y) {
        moved = view.scrollBy(Axis::Vertical, p.y - corner.y);
    } else if (p.y < top) {
        moved = view.scrollBy(Axis::Vertical, p.y - top);
    }
    if (moved) {
        view.postMouseMove();
    }
}

// Anchor (100, 100) and point (190, 40) give extents 90 and 60, so the point becomes (190, 10). A
// point level with the anchor on either axis is left alone.
void ConstrainSquare(model::Point anchor, model::Point& point, bool shift) {
    if (!shift || point.x == anchor.x || point.y == anchor.y) {
        return;
    }
    const int dx = point.x - anchor.x;
    const int dy = point.y - anchor.y;
    const int d = std::max(std::abs(dx), std::abs(dy));
    point = {Word(anchor.x + Towards(dx, d)), Word(anchor.y + Towards(dy, d))};
}

void ConstrainLine(model::Point anchor, model::Point& point, bool shift) {
    if (!shift || point.x == anchor.x || point.y == anchor.y) {
        return;
    }
    const int dx = point.x - anchor.x;
    const int dy = point.y - anchor.y;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    // Slopes from 1/2 to 2 inclusive become diagonal: extents 60 and 90 give 90 and 90, while 30
    // and 70 turn vertical because 70 > 60.
    if (ay > 2 * ax) {
        point.x = anchor.x;
    } else if (2 * ay < ax) {
        point.y = anchor.y;
    } else {
        const int d = std::max(ax, ay);
        point = {Word(anchor.x + Towards(dx, d)), Word(anchor.y + Towards(dy, d))};
    }
}

} // namespace quillet::tools
