/*
 * Collects points from mouse events and turns them into point-list objects, by clicks in one tool
 * and by a continuous drag in the other. A press clears the selection, empties the collection and
 * takes the capture. Later events append through AppendCollectedPoint, and the end hands the
 * vector to CreatePointListObject, which passes it on to CreateShape. Until then the stretches
 * already fixed exist only in m_points and as inverted pixels, so a cancel has to repaint the
 * whole area they span.
 */
#include "tools/PolygonTools.h"

#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/GeometryBlocks.h"
#include "model/ObjectOperations.h"
#include "platform/Prompter.h"
#include "tools/Feedback.h"
#include "tools/MouseRouting.h"
#include "tools/ToolView.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <utility>

namespace quillet::tools {

using model::Point;

namespace {

// An inverting one-pixel line from a to b; drawn a second time it goes away.
void ShowLineBand(ToolView& view, Point a, Point b) {
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    DrawLineBand(view.mapping(), *dc, a, b);
}

// Whether the logical point lies outside the client area once mapped to device pixels; the ruler
// strips count as inside.
bool OutsideClient(ToolView& view, Point p) {
    // The left and top edges count as inside, the right and bottom ones as outside: in a client
    // area from 0 to 800, x = 799 is in and x = 800 is out.
    const render::DevicePoint d = view.mapping().LogicalToDevice(p);
    const platform::Rect c = view.clientRect();
    return d.x < c.left || d.x >= c.right || d.y < c.top || d.y >= c.bottom;
}

// The collection of a press: empty, or holding the press point. False when memory is exhausted.
bool StartCollection(std::vector<Point>& points, const Point* first) {
    points.clear();
    try {
        // Reserving inside the try makes a shortage show at the press, while the callers are still
        // Idle and have not taken the capture, so they can beep and return.
        points.reserve(64);
        if (first) {
            points.push_back(*first);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Swapping with an empty temporary gives the storage back, where clear() would keep the capacity
// of a long stroke.
void FreeCollection(std::vector<Point>& points) {
    std::vector<Point>().swap(points);
}

// Repaints the area the points and the extra ones span, taking the bands drawn between them away.
void InvalidateSpan(ToolView& view, const std::vector<Point>& points, std::initializer_list<Point> extra) {
    // Seeding from the first extra point means extra must hold at least one, while points may be
    // empty, as when a polygon is cancelled before its first release.
    Point low = *extra.begin();
    Point high = low;
    auto take = [&](Point p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    };
    for (const Point p : points) {
        take(p);
    }
    for (const Point p : extra) {
        take(p);
    }
    view.invalidateArea(low, high);
}

} // namespace

// Starts from the first point, not from zero, so a list far from the origin is not stretched to
// it. (3, 7) and (10, 2) give left 3, top 2, right 10, bottom 7.
model::Rect PointListBounds(std::span<const Point> points) {
    model::Rect r{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

bool AppendCollectedPoint(ToolView& view, std::vector<Point>& points, Point p) {
    if (points.size() >= model::kMaxPointCount) {
        view.prompter().beep();
        return false;
    }
    try {
        points.push_back(p);
    } catch (const std::bad_alloc&) {
        view.prompter().beep();
        return false;
    }
    return true;
}

void CreatePointListObject(ToolView& view, model::ObjectType type, std::vector<Point> points) {
    if (points.empty()) {
        return;
    }
    // Measured before the vector is moved into the geometry; afterwards points has nothing left to
    // measure.
    const model::Rect bounds = PointListBounds(points);
    if (points.size() < 2) {
        // Nothing is made; the bands drawn go away with the repaint.
        view.invalidateArea({bounds.left, bounds.top}, {bounds.right, bounds.bottom});
        return;
    }
    model::PointListGeometry geometry;
    geometry.points = std::move(points);
    geometry.box = bounds;
    CreateShape(view, type, std::move(geometry));
}

// ---- Polygon, Segment, Bezier ----

void PolygonClickTool::mouseMove(ToolView& view, const ToolPoints& p) {
    if (view.toolDrag().active() && m_state != State::Idle) {
        // The old band must be drawn over before m_current changes and before the view can scroll,
        // or the second drawing would miss the pixels of the first.
        ShowLineBand(view, m_anchor, m_current);
        m_current = p.snapped;
        AutoScrollToPoint(view, m_current);
        ShowLineBand(view, m_anchor, m_current);
    }
    view.setCursor(CursorKind::Cross);
}

void PolygonClickTool::leftDown(ToolView& view, const ToolPoints& p) {
    if (m_state != State::Idle) {
        return; // vertices are added on releases
    }
    edit::DeselectAll(view);
    if (!StartCollection(m_points, nullptr)) {
        view.prompter().beep();
        return;
    }
    view.toolDrag().setActive(true);
    // The press point is not collected yet; release appends it as the anchor. The zero-length band
    // below gives the first move something to erase.
    m_first = m_anchor = m_current = p.snapped;
    view.setCapture(true);
    m_state = State::FirstSegment;
    ShowLineBand(view, m_anchor, m_current);
}

void PolygonClickTool::leftUp(ToolView& view, const ToolPoints& p) {
    release(view, p, false);
}

// The release before the double click has already made the clicked spot the anchor, so this call
// stores it as the last vertex.
void PolygonClickTool::leftDoubleClick(ToolView& view, const ToolPoints& p) {
    release(view, p, true);
}

// Appends the anchor, then makes m_current the next one. From F at (0, 0), a drag to (100, 0)
// stores F, a click at (100, 100) stores (100, 0), and a click back on F stores (100, 100) and
// ends with three points. A press released without a move also has m_current on F, so it ends with
// one point and makes nothing.
void PolygonClickTool::release(ToolView& view, const ToolPoints& p, bool doubleClick) {
    if (m_state == State::Idle || !view.toolDrag().active()) {
        return;
    }
    m_state = State::Collecting;
    const bool outside = OutsideClient(view, p.unclamped);
    if (outside) {
        ShowLineBand(view, m_anchor, m_current);
    }
    // A vertex dropped at the bound still lets the ending clicks end the object: the collection
    // would otherwise never finish.
    AppendCollectedPoint(view, m_points, m_anchor);
    if (m_current == m_first || outside || doubleClick) {
        view.setCapture(false);
        view.toolDrag().setActive(false);
        m_state = State::Idle;
        CreatePointListObject(view, m_type, std::move(m_points));
        FreeCollection(m_points);
        return;
    }
    // The band just drawn stays as the fixed segment; the new zero-length one pairs with the erase
    // in the next mouseMove.
    m_anchor = m_current;
    ShowLineBand(view, m_anchor, m_current);
}

void PolygonClickTool::cancel(ToolView& view) {
    if (m_state == State::Idle) {
        return;
    }
    ShowLineBand(view, m_anchor, m_current);
    InvalidateSpan(view, m_points, {m_first, m_anchor, m_current});
    view.setCapture(false);
    view.toolDrag().setActive(false);
    m_state = State::Idle;
    FreeCollection(m_points);
}

// ---- OpenCurve, ClosedCurve ----

void FreehandTool::mouseMove(ToolView& view, const ToolPoints& p) {
    if (m_state == State::Drawing && view.toolDrag().active() && p.snapped != m_current) {
        // m_current advances only with a stored point, so the stroke on the screen matches the
        // collection. Once that is full, further moves beep and draw nothing.
        if (AppendCollectedPoint(view, m_points, p.snapped)) {
            const Point from = m_current;
            m_current = p.snapped;
            AutoScrollToPoint(view, m_current);
            // Not erased: the bands are the stroke on the screen.
            ShowLineBand(view, from, m_current);
        }
    }
    view.setCursor(CursorKind::Cross);
}

void FreehandTool::leftDown(ToolView& view, const ToolPoints& p) {
    if (m_state != State::Idle) {
        return;
    }
    edit::DeselectAll(view);
    m_current = p.snapped;
    if (!StartCollection(m_points, &m_current)) {
        view.prompter().beep();
        return;
    }
    view.toolDrag().setActive(true);
    view.setCapture(true);
    m_state = State::Drawing;
    ShowLineBand(view, m_current, m_current);
}

void FreehandTool::leftUp(ToolView& view, const ToolPoints& p) {
    static_cast<void>(p);
    if (m_state != State::Drawing || !view.toolDrag().active()) {
        return;
    }
    view.setCapture(false);
    view.toolDrag().setActive(false);
    m_state = State::Idle;
    CreatePointListObject(view, m_type, std::move(m_points));
    FreeCollection(m_points);
}

void FreehandTool::cancel(ToolView& view) {
    if (m_state != State::Drawing) {
        return;
    }
    // The repaint alone removes the stroke. m_current is already the last collected point; it is
    // passed because InvalidateSpan needs an extra one.
    InvalidateSpan(view, m_points, {m_current});
    view.setCapture(false);
    view.toolDrag().setActive(false);
    m_state = State::Idle;
    FreeCollection(m_points);
}

} // namespace quillet::tools
