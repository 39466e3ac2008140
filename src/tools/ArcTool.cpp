/*
 * Makes an arc in three steps: a drag sets the ellipse's box, then two further clicks set the
 * start and end radials. leftUp moves from one stage to the next, while mouseMove updates the
 * bands of the current one. A band is removed by drawing it a second time in the same place, so it
 * must be drawn again before the points or stage it depends on change. The capture lasts from the
 * first press until endOperation.
 */
#include "edit/Selection.h"
#include "tools/Feedback.h"
#include "tools/MouseRouting.h"
#include "tools/ShapeTools.h"
#include "tools/ToolView.h"

namespace quillet::tools {

using model::Point;

void ArcTool::drawEllipse(ToolView& view) const {
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    // While dragging, the box follows the mouse; afterwards it is the one the arc is made in.
    DrawEllipseBand(view.mapping(), *dc,
                    m_stage == Stage::Ellipse ? model::NormalisedBox(m_anchor, m_last) : m_box);
}

void ArcTool::drawCentreLine(ToolView& view) const {
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    DrawLineBand(view.mapping(), *dc, m_centre, m_last);
}

void ArcTool::drawRadial(ToolView& view) const {
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    DrawRadialBand(view.mapping(), *dc, m_type, m_box, m_start, m_last);
}

// Removes no bands; callers do that first, while the stage and points still match what is on the
// screen.
void ArcTool::endOperation(ToolView& view) {
    m_stage = Stage::Idle;
    view.toolDrag().setActive(false);
    view.setCapture(false);
}

void ArcTool::cancel(ToolView& view) {
    // Each case redraws exactly the bands its stage has showing: the ellipse guide is gone by
    // EndRadial, so drawing it there would make it appear.
    switch (m_stage) {
    case Stage::Idle:
        return;
    case Stage::Ellipse:
        drawEllipse(view);
        break;
    case Stage::StartRadial:
        drawEllipse(view);
        drawCentreLine(view);
        break;
    case Stage::EndRadial:
        drawCentreLine(view);
        drawRadial(view);
        break;
    }
    endOperation(view);
}

void ArcTool::leftDown(ToolView& view, const ToolPoints& p) {
    // Presses in the later stages do nothing; the release that follows sets the point.
    if (m_stage != Stage::Idle) {
        return;
    }
    edit::DeselectAll(view);
    m_stage = Stage::Ellipse;
    view.toolDrag().setActive(true);
    m_anchor = m_last = p.snapped;
    view.setCapture(true);
    drawEllipse(view);
}

void ArcTool::mouseMove(ToolView& view, const ToolPoints& p) {
    view.setCursor(CursorKind::Cross);
    if (m_stage == Stage::Idle || p.snapped == m_last) {
        return;
    }
    switch (m_stage) {
    case Stage::Ellipse: {
        // Removing the band needs the old m_last, so it comes first. The scroll falls between
        // removal and redraw, while the band is off the screen.
        drawEllipse(view);
        Point point = p.snapped;
        ConstrainSquare(m_anchor, point, p.shift);
        AutoScrollToPoint(view, point);
        m_last = point;
        drawEllipse(view);
        break;
    }
    case Stage::StartRadial:
        drawCentreLine(view);
        m_last = p.snapped;
        AutoScrollToPoint(view, m_last);
        drawCentreLine(view);
        break;
    case Stage::EndRadial:
        drawCentreLine(view);
        drawRadial(view);
        m_last = p.snapped;
        AutoScrollToPoint(view, m_last);
        drawCentreLine(view);
        drawRadial(view);
        break;
    case Stage::Idle:
        break;
    }
}

// The release's own point is ignored. Each stage uses m_last, which already carries any constraint
// applied during the move.
void ArcTool::leftUp(ToolView& view, const ToolPoints&) {
    switch (m_stage) {
    case Stage::Idle:
        break;
    case Stage::Ellipse: {
        const model::Rect box = model::NormalisedBox(m_anchor, m_last);
        // A click without a drag, or a flat drag such as (10, 10) to (40, 10), has no area: the
        // band is removed and nothing is created.
        if (box.right == box.left || box.bottom == box.top) {
            drawEllipse(view);
            endOperation(view);
            return;
        }
        // From the next stage on drawEllipse reads m_box, equal to the box already showing, so the
        // guide can still be removed after m_last moves away.
        m_box = box;
        m_stage = Stage::StartRadial; // the ellipse band stays as the guide
        m_centre = model::Centre(box);
        drawCentreLine(view);
        break;
    }
    case Stage::StartRadial:
        drawEllipse(view);
        drawCentreLine(view);
        m_start = m_last;
        m_stage = Stage::EndRadial;
        drawCentreLine(view);
        drawRadial(view); // start and end coincide for now: the whole ellipse
        break;
    case Stage::EndRadial:
        drawCentreLine(view);
        drawRadial(view);
        // The bands are gone and the capture is released before the shape is created. endOperation
        // leaves the box and points alone, so they can still be used here.
        endOperation(view);
        CreateShape(view, m_type, model::ArcGeometry{m_box, m_start, m_last});
        break;
    }
}

} // namespace quillet::tools
