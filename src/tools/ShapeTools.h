#pragma once
// The shape tools: Line, Rectangle, RoundedRect and Circle in one drag, Arc and Pie in a drag for
// the ellipse and two clicks for the radials. Each new object takes the document's current styles,
// becomes the only selected object and can be taken back with Undo (tools/ShapeTool.h). A right
// press does nothing here; the routing takes the window back to the Pointer tool.

#include "tools/ShapeTool.h"

namespace quillet::tools {

// Stored as drawn: the press point first. Shift makes it vertical, horizontal or diagonal.
class LineTool final : public DragShapeTool {
public:
    using DragShapeTool::DragShapeTool;

private:
    model::ObjectType objectType() const override { return model::ObjectType::Line; }
    void constrain(model::Point anchor, model::Point& point, bool shift) const override;
    void drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                   model::Point last) const override;
    model::Geometry geometry(model::Point anchor, model::Point last) const override;
};

// The box shapes, stored normalised; Shift makes the box a square. A box flat in one direction is
// made; only one flat in both (a click) is not.
class BoxShapeTool : public DragShapeTool {
public:
    using DragShapeTool::DragShapeTool;

private:
    void constrain(model::Point anchor, model::Point& point, bool shift) const override;
    model::Geometry geometry(model::Point anchor, model::Point last) const override;
};

class RectangleTool final : public BoxShapeTool {
public:
    using BoxShapeTool::BoxShapeTool;

private:
    model::ObjectType objectType() const override { return model::ObjectType::Rectangle; }
    void drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                   model::Point last) const override;
};

class RoundedRectTool final : public BoxShapeTool {
public:
    using BoxShapeTool::BoxShapeTool;

private:
    model::ObjectType objectType() const override { return model::ObjectType::RoundedRect; }
    void drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                   model::Point last) const override;
};

// Autoscroll follows the mouse itself; the square comes after it.
class CircleTool final : public BoxShapeTool {
public:
    using BoxShapeTool::BoxShapeTool;

private:
    model::ObjectType objectType() const override { return model::ObjectType::Circle; }
    bool constrainsAfterScroll() const override { return true; }
    void drawShape(const render::ViewMapping& m, platform::Dc& dc, model::Point anchor,
                   model::Point last) const override;
};

// Arc or Pie in three stages, holding the capture and the tool drag from the first press to
// the last release: drag the bounding ellipse (Shift gives a circle), which stays on screen as a
// guide with a line from its centre to the mouse; release, then click for the start radial; the
// band of the arc follows the mouse; click for the end radial, which makes the object. An ellipse
// flat in either direction ends the operation without an object. Presses during the radial
// stages are ignored; the operation can only be finished.
class ArcTool final : public Tool {
public:
    enum class Stage { Idle, Ellipse, StartRadial, EndRadial };

    // type is ObjectType::Arc or ObjectType::Pie.
    explicit ArcTool(model::ObjectType type) : m_type(type) {}

    void mouseMove(ToolView& view, const ToolPoints& p) override;
    void leftDown(ToolView& view, const ToolPoints& p) override;
    void leftUp(ToolView& view, const ToolPoints& p) override;
    void leftDoubleClick(ToolView& view, const ToolPoints& p) override { leftDown(view, p); }
    void cancel(ToolView& view) override;

    Stage stage() const { return m_stage; }
    // The centre of the ellipse, once its drag has ended: the box's midpoint, rounded toward the
    // top left.
    model::Point centre() const { return m_centre; }

private:
    void drawEllipse(ToolView& view) const;
    void drawCentreLine(ToolView& view) const;
    void drawRadial(ToolView& view) const;
    void endOperation(ToolView& view);

    model::ObjectType m_type;
    Stage m_stage = Stage::Idle;
    model::Point m_anchor;
    model::Point m_last;
    model::Rect m_box;
    model::Point m_centre;
    model::Point m_start;
};

} // namespace quillet::tools
