#pragma once
// What the shape tools share: the creation of the finished object with the document's current
// styles, the band shapes they draw, and the press–drag–release of the one-drag tools, which
// each shape (tools/ShapeTools.h) completes with its geometry alone.

#include "model/Geometry.h"
#include "model/GeometryBlocks.h"
#include "model/ObjectOperations.h"
#include "model/ObjectType.h"
#include "platform/Dc.h"
#include "render/ViewMapping.h"
#include "tools/Tool.h"

namespace quillet::model {
class DrawingDocument;
class DrawObject;
} // namespace quillet::model

namespace quillet::tools {

// Makes the finished shape at the front of the document's list, with the geometry given and the
// current styles (a Line: pen and line endings; any other shape: fill and pen); invalidates its
// area, makes it the only selected object (the press deselected everything), marks the document
// changed and records the creation for Undo. The object comes from the view's allocator; when it
// cannot be made, shows "Out Of Memory" and returns null with the document as it was.
model::DrawObject* CreateShape(ToolView& view, model::ObjectType type, model::Geometry geometry);

// Band shapes, drawn on a context prepared by PrepareBand (tools/Feedback.h).
void DrawLineBand(const render::ViewMapping& m, platform::Dc& dc, model::Point a, model::Point b);
void DrawBoxBand(const render::ViewMapping& m, platform::Dc& dc, const model::Rect& box);
void DrawRoundedBoxBand(const render::ViewMapping& m, platform::Dc& dc, const model::Rect& box);
void DrawEllipseBand(const render::ViewMapping& m, platform::Dc& dc, const model::Rect& box);
// The arc (or pie) of the box's ellipse from the radial through start to the one through end.
void DrawRadialBand(const render::ViewMapping& m, platform::Dc& dc, model::ObjectType type,
                    const model::Rect& box, model::Point start, model::Point end);

// A tool that makes its shape in one drag: the press anchors it, each move shows the band from
// the anchor to the (Shift-constrained) mouse, the release makes the object unless the mouse
// ended where it was pressed. The mouse is captured and the tool drag set while it drags.
class DragShapeTool : public Tool {
public:
    enum class State { Idle, Dragging };

    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    void leftUp(ToolView& view, const ToolPoints& p) override;
    void cancel(ToolView& view) override;

    State state() const { return m_state; }

private:
    // After the band is erased at the release: makes the object from the drag (a click makes
    // nothing).
    virtual void finish(ToolView& view, model::Point anchor, model::Point last);
    virtual model::ObjectType objectType() const = 0;
    // Applies the tool's Shift constraint to point against anchor.
    virtual void constrain(model::Point anchor, model::Point& point, bool shift) const = 0;
    // Whether autoscroll follows the mouse itself and the constraint comes after it.
    virtual bool constrainsAfterScroll() const { return false; }
    virtual void drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                           model::Point last) const = 0;
    virtual model::Geometry geometry(model::Point anchor, model::Point last) const = 0;

    // Draws the band from the anchor to the last point; drawing it again erases it.
    void drawBand(ToolView& view) const;
    // Ends a drag under way: releases the mouse and the tool drag and erases the band. False
    // when no drag was under way.
    bool endDrag(ToolView& view);

    State m_state = State::Idle;
    model::Point m_anchor;
    model::Point m_last; // the last point seen by a move; the release's own position is not used
};

} // namespace quillet::tools
