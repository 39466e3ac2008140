/*
 * Makes the new object for the drawing tools and runs the drags that span a shape between two
 * points. The band is drawn from m_anchor and m_last alone, so drawing it again with both
 * unchanged removes it, and m_last may change only between an erasing drawBand and a fresh one.
 * leftDown opens the drag, mouseMove shifts m_last, and endDrag closes it for leftUp and cancel
 * alike; only leftUp goes on to CreateShape.
 */
#include "tools/ShapeTool.h"

#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "platform/Prompter.h"
#include "render/MappedPrimitives.h"
#include "tools/Feedback.h"
#include "tools/MouseRouting.h"
#include "tools/ToolView.h"

#include <algorithm>
#include <utility>

namespace quillet::tools {

using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;

DrawObject* CreateShape(ToolView& view, ObjectType type, model::Geometry geometry) {
    model::DrawingDocument& document = view.document();
    DrawObject* object = model::CreateObject(document, type, view.allocator());
    // Returning here leaves selection, change mark and undo record untouched, since all of them
    // follow below.
    if (!object) {
        view.prompter().ask("Quillet", "Out Of Memory", platform::PromptButtons::Ok,
                            platform::PromptIcon::Stop);
        return nullptr;
    }
    object->geometry = std::move(geometry);
    object->pen = document.currentPen;
    if (type == ObjectType::Line) {
        object->lineEndings = document.currentLineEndings;
    } else {
        object->fill = document.currentFill;
    }
    // Geometry and attributes come first, because the repaint and the undo record take the object
    // as it stands. SetSelected yields a single selection because the tools deselect everything at
    // the press.
    view.invalidateObjectArea(*object);
    edit::SetSelected(view, *object, true);
    model::MarkChanged(view);
    edit::RecordCreated(view, *object);
    return object;
}

void DrawLineBand(const render::ViewMapping& m, platform::Dc& dc, Point a, Point b) {
    render::MappedMoveTo(m, dc, a.x, a.y);
    render::MappedLineTo(m, dc, b.x, b.y);
}

void DrawBoxBand(const render::ViewMapping& m, platform::Dc& dc, const Rect& box) {
    render::MappedRectangle(m, dc, box);
}

// A box 800 wide and 400 high gets a corner ellipse of 100 by 50.
void DrawRoundedBoxBand(const render::ViewMapping& m, platform::Dc& dc, const Rect& box) {
    // The corner ellipse the renderer gives a RoundedRect: an eighth of the box each way.
    render::MappedRoundRect(m, dc, box, (box.right - box.left) / 8, (box.bottom - box.top) / 8);
}

void DrawEllipseBand(const render::ViewMapping& m, platform::Dc& dc, const Rect& box) {
    render::MappedEllipse(m, dc, box);
}

void DrawRadialBand(const render::ViewMapping& m, platform::Dc& dc, ObjectType type, const Rect& box,
                    Point start, Point end) {
    if (type == ObjectType::Pie) {
        render::MappedPie(m, dc, box, start.x, start.y, end.x, end.y);
    } else {
        render::MappedArc(m, dc, box, start.x, start.y, end.x, end.y);
    }
}

// ---- the one-drag tools ----

void DragShapeTool::drawBand(ToolView& view) const {
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    drawShape(view.mapping(), *dc, m_anchor, m_last);
}

void DragShapeTool::leftDown(ToolView& view, const ToolPoints& p) {
    if (m_state == State::Dragging) {
        drawBand(view); // a release went astray; start again rather than leave the old band behind
    }
    edit::DeselectAll(view);
    m_state = State::Dragging;
    view.toolDrag().setActive(true);
    m_anchor = m_last = p.snapped;
    view.setCapture(true);
    drawBand(view);
}

void DragShapeTool::mouseMove(ToolView& view, const ToolPoints& p) {
    view.setCursor(CursorKind::Cross);
    if (m_state != State::Dragging || p.snapped == m_last) {
        return;
    }
    drawBand(view);
    Point point = p.snapped;
    // Constraining first makes the view scroll to the constrained point; constraining afterwards
    // makes it follow the mouse and adjusts only the point that is kept.
    if (!constrainsAfterScroll()) {
        constrain(m_anchor, point, p.shift);
    }
    AutoScrollToPoint(view, point);
    if (constrainsAfterScroll()) {
        constrain(m_anchor, point, p.shift);
    }
    m_last = point;
    drawBand(view);
}

void DragShapeTool::leftUp(ToolView& view, const ToolPoints&) {
    if (endDrag(view)) {
        finish(view, m_anchor, m_last);
    }
}

void DragShapeTool::cancel(ToolView& view) {
    endDrag(view);
}

// A second call finds Idle and returns false without drawing, as one more drawBand would bring the
// erased band back. m_anchor and m_last keep their values for finish.
bool DragShapeTool::endDrag(ToolView& view) {
    if (m_state != State::Dragging) {
        return false;
    }
    m_state = State::Idle;
    view.toolDrag().setActive(false);
    view.setCapture(false);
    drawBand(view);
    return true;
}

void DragShapeTool::finish(ToolView& view, Point anchor, Point last) {
    // Only equality in both coordinates counts as a click: from (100, 100) to (100, 250) still
    // makes an object.
    if (last == anchor) {
        return; // a click: nothing is made, and the press left nothing selected
    }
    CreateShape(view, objectType(), geometry(anchor, last));
}

} // namespace quillet::tools
