#pragma once
// A drawing tool: one handler per mouse message kind, each given the points the routing worked
// out; hooks a tool does not need do nothing. One controller per window owns the tools and
// dispatches to the active one (tools/ToolController.h).

#include "model/Geometry.h"

namespace quillet::tools {

class ToolView;

// The points of one routed mouse message, in LogicalUnits.
struct ToolPoints {
    model::Point snapped;   // clamped to the page, then snapped to the grid when snapping is on
    model::Point clamped;   // clamped to the page, not snapped
    model::Point unclamped; // as mapped from the device point
    bool shift = false;
    bool control = false;
    bool leftHeld = false;
};

class Tool {
public:
    virtual ~Tool() = default;
    virtual void mouseMove(ToolView& view, const ToolPoints& p) {
        static_cast<void>(view), static_cast<void>(p);
    }
    virtual void leftDown(ToolView& view, const ToolPoints& p) {
        static_cast<void>(view), static_cast<void>(p);
    }
    virtual void leftUp(ToolView& view, const ToolPoints& p) {
        static_cast<void>(view), static_cast<void>(p);
    }
    virtual void leftDoubleClick(ToolView& view, const ToolPoints& p) {
        static_cast<void>(view), static_cast<void>(p);
    }
    virtual void rightDown(ToolView& view, const ToolPoints& p) {
        static_cast<void>(view), static_cast<void>(p);
    }
    // Escape, or the window going away: erases the feedback of the operation under way, ends it
    // and releases the capture, leaving the document as it is. Does nothing while the tool is idle,
    // so it may be called on every tool.
    virtual void cancel(ToolView& view) { static_cast<void>(view); }
};

} // namespace quillet::tools
