/*
 * Selects, moves and reshapes objects with the mouse. A left press looks for a handle under it and
 * otherwise for an object; either way the starting points go into members, and beginDrag sets the
 * state that mouseMove, leftUp and cancel switch on. During the drag the object geometry stays
 * untouched: the feedback follows m_moving, m_current or the document's dragRect, and leftUp
 * writes the result. Drawing feedback a second time erases it, so the points and the mapping it
 * was drawn with must stay unchanged until it has been erased.
 */
#include "tools/PointerTool.h"

#include "edit/RectangleTransform.h"
#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/Rasteriser.h"
#include "render/Handles.h"
#include "render/MappedPrimitives.h"
#include "tools/Feedback.h"
#include "tools/MouseRouting.h"
#include "tools/ToolView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace quillet::tools {

using model::DrawingDocument;
using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;
using model::SelectionState;
using model::Word;

namespace {

constexpr int kHalfHandle = render::kHandleSize / 2;

bool InHandleSquare(Point centre, Point p) {
    return std::abs(p.x - centre.x) <= kHalfHandle && std::abs(p.y - centre.y) <= kHalfHandle;
}

// The first of the eight box handles (codes 1 to 8) whose square holds p.
HandleCode BoxHandleAt(const Rect& r, Point p) {
    // The position order has to match the HandleCode order, as index i becomes code i + 1. On a
    // box so small that the squares overlap, the lowest code wins.
    const auto positions = render::HandlePositions(r);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (InHandleSquare(positions[i], p)) {
            return static_cast<HandleCode>(i + 1);
        }
    }
    return HandleCode::None;
}

bool IsVertexType(ObjectType t) {
    return t == ObjectType::Polygon || t == ObjectType::Segment || t == ObjectType::Bezier;
}

bool Contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The half sizes of the pixel box around each pixel of a line: 4 × 4 at 96 pixels per inch.
struct LineBox {
    int halfWidth;
    int halfHeight;
};

// At 96 pixels per inch and 1440 units per inch: 90 × 96 / 1440 = 6, plus 2 is 8, halved is 4.
// Multiplying first keeps the integer division from dropping the fraction early.
LineBox LineBoxOf(const render::ViewMapping& m) {
    return {(90 * m.screenPixelsPerInchX / render::kUnitsPerInch + 2) / 2,
            (90 * m.screenPixelsPerInchY / render::kUnitsPerInch + 2) / 2};
}

// Whether any pixel of the line's one-pixel path (the second end excluded) lies in the device
// rectangle (right and bottom exclusive).
bool LinePixelIn(const render::ViewMapping& m, const model::LineGeometry& line,
                 const platform::Rect& pixels) {
    const auto a = m.LogicalToDevice(line.p1);
    const auto b = m.LogicalToDevice(line.p2);
    bool found = false;
    platform::forEachLinePixel(platform::Point{a.x, a.y}, platform::Point{b.x, b.y}, pixels,
                               [&](int, int, long long) { found = true; });
    return found;
}

Point TopLeft(const Rect& r) {
    return {r.left, r.top};
}

Point BottomRight(const Rect& r) {
    return {r.right, r.bottom};
}

// The document's current styles take those of the one object a click selected.
void PickUpStyles(DrawingDocument& document, const DrawObject& object) {
    const auto t = object.type;
    const auto n = static_cast<int>(t);
    if (t == ObjectType::Line || (n >= 3 && n <= 12)) {
        document.currentPen = object.pen;
    }
    if (t == ObjectType::Rectangle || t == ObjectType::RoundedRect || t == ObjectType::Circle ||
        t == ObjectType::Pie || t == ObjectType::Polygon || t == ObjectType::ClosedCurve) {
        document.currentFill = object.fill;
    }
    if (t == ObjectType::Line) {
        document.currentLineEndings = object.lineEndings;
    }
    // For a text object pen is an index into the font table, not a pen, so it is checked against
    // the table size before use.
    if (t == ObjectType::Text && object.pen < model::kStyleTableSize) {
        const model::FontEntry& font = document.fontTable[object.pen];
        document.currentFont.faceName = font.faceName;
        document.currentFont.pointSize = font.pointSize;
        document.currentFont.styleBits = font.styleBits;
        document.currentFont.pitchAndFamily = font.pitchAndFamily;
        document.currentFont.charSet = font.charSet;
    }
}

// Moves the edges a box handle drags to P; false for a code that is no box handle (a move).
bool MoveHandleEdges(model::Rect& d, HandleCode code, model::Point P) {
    // An edge may be dragged past its opposite, leaving left > right or top > bottom; the
    // rectangle keeps that order, and drawFeedbackRectangle normalises a copy for drawing.
    switch (code) {
    case HandleCode::TopLeft:
        d.left = P.x, d.top = P.y;
        return true;
    case HandleCode::TopRight:
        d.top = P.y, d.right = P.x;
        return true;
    case HandleCode::TopMiddle:
        d.top = P.y;
        return true;
    case HandleCode::LeftMiddle:
        d.left = P.x;
        return true;
    case HandleCode::RightMiddle:
        d.right = P.x;
        return true;
    case HandleCode::BottomLeft:
        d.left = P.x, d.bottom = P.y;
        return true;
    case HandleCode::BottomRight:
        d.right = P.x, d.bottom = P.y;
        return true;
    case HandleCode::BottomMiddle:
        d.bottom = P.y;
        return true;
    default:
        return false;
    }
}

} // namespace

CursorKind CursorOf(HandleCode code) {
    switch (code) {
    case HandleCode::None:
        return CursorKind::Arrow;
    case HandleCode::TopLeft:
    case HandleCode::BottomRight:
        return CursorKind::SizeNwse;
    case HandleCode::TopRight:
    case HandleCode::BottomLeft:
        return CursorKind::SizeNesw;
    case HandleCode::TopMiddle:
    case HandleCode::BottomMiddle:
        return CursorKind::SizeNs;
    case HandleCode::LeftMiddle:
    case HandleCode::RightMiddle:
        return CursorKind::SizeWe;
    case HandleCode::LineEnd:
    case HandleCode::Radial:
    case HandleCode::Vertex:
        return CursorKind::ArrowHandle;
    }
    return CursorKind::Arrow;
}

// A line is tested in device pixels against its drawn path, anything else by its bounds in page
// units, so a press inside an unfilled shape hits it too.
bool ObjectHit(const DrawingDocument& document, const render::ViewMapping& mapping, const DrawObject& object,
               Point p) {
    if (const auto* line = object.tryAs<model::LineGeometry>(); line && object.type == ObjectType::Line) {
        const auto d = mapping.LogicalToDevice(p);
        const LineBox box = LineBoxOf(mapping);
        // The pixels whose box [x - w/2, x + w/2) x [y - h/2, y + h/2) holds d.
        const platform::Rect near{d.x - box.halfWidth + 1, d.y - box.halfHeight + 1, d.x + box.halfWidth + 1,
                                  d.y + box.halfHeight + 1};
        // With half sizes of 4 and d.x = 100, near spans pixels 97 to 104: pixel 97 has the box 93
        // to 100, which holds d, and pixel 96 has one that stops at 99.
        return LinePixelIn(mapping, *line, near);
    }
    const Rect bounds = model::ObjectBounds(object);
    int grow = 0;
    if (object.type != ObjectType::Text) {
        const int width = object.pen != 0 ? model::PenWidth(document, object.pen) : 0;
        // The margin works out as the larger of 45 units and the pen width: width 20 gives 90 / 2
        // = 45, width 60 gives 120 / 2 = 60. Text is hit by its bare bounds.
        grow = (width >= 45 ? 2 * width : 90) / 2;
    }
    return p.x >= bounds.left - grow && p.x <= bounds.right + grow && p.y >= bounds.top - grow &&
           p.y <= bounds.bottom + grow;
}

// The search starts behind the last selected object and wraps round, so repeated presses on one
// spot step through stacked objects: with A, B and C under p and B selected, C is found, then A,
// then B. The pointer refers into the document's list; null means nothing was hit.
DrawObject* FindObjectAt(DrawingDocument& document, const render::ViewMapping& mapping, Point p) {
    auto& list = document.objects;
    auto start = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->selected) {
            start = std::next(it);
        }
    }
    if (start == list.end()) {
        start = list.begin();
    }
    for (auto it = start; it != list.end(); ++it) {
        if (ObjectHit(document, mapping, *it, p)) {
            return &*it;
        }
    }
    for (auto it = list.begin(); it != start; ++it) {
        if (ObjectHit(document, mapping, *it, p)) {
            return &*it;
        }
    }
    return nullptr;
}

void SelectByRectangle(ToolView& view, const Rect& m) {
    DrawingDocument& document = view.document();
    const render::ViewMapping mapping = view.mapping();
    const auto a = mapping.LogicalToDevice(m.left, m.top);
    const auto b = mapping.LogicalToDevice(m.right, m.bottom);
    const LineBox box = LineBoxOf(mapping);
    // A line is taken when a pixel box of it meets the mapped marquee [a, b): the pixels within
    // half a box of it.
    const bool marqueeHasArea = b.x > a.x && b.y > a.y;
    // With half sizes of 4 and a marquee from 100 to 200 this covers pixels 97 to 203. Pixel 203
    // has the box 199 to 206 and still meets the marquee; the box of pixel 204 starts at 200 and
    // does not.
    const platform::Rect nearMarquee{a.x - box.halfWidth + 1, a.y - box.halfHeight + 1, b.x + box.halfWidth,
                                     b.y + box.halfHeight};

    // One pass takes the objects, a second adds the members of their groups: the same selection
    // as selecting each object's group as it is taken, without a walk per object. Each pass
    // visits every object, so the batch counts the selection as it goes.
    std::vector<bool> groups;
    edit::SelectionBatch batch(view);
    for (DrawObject& object : document.objects) {
        bool take = false;
        if (object.type == ObjectType::Line) {
            const auto* line = object.tryAs<model::LineGeometry>();
            // A press without movement gives a marquee of no area, and no line is taken then; the
            // bounds test below can still match objects of other types at that point.
            take = line && marqueeHasArea && LinePixelIn(mapping, *line, nearMarquee);
        } else {
            const auto n = static_cast<int>(object.type);
            // Objects with a type number outside these ranges are not taken by the marquee itself,
            // though their group may still bring them in. Touching edges count as overlap.
            if ((n >= 2 && n <= 12) || (n >= 21 && n <= 23)) {
                const Rect r = model::ObjectBounds(object);
                take = r.left <= m.right && r.right >= m.left && r.top <= m.bottom && r.bottom >= m.top;
            }
        }
        if (take && object.group != 0) {
            // The table is set up on the first grouped object taken, so a selection without groups
            // skips the second pass. Its size lets group numbers up to 65535 serve as the index.
            if (groups.empty()) {
                groups.resize(65536);
            }
            groups[object.group] = true;
        }
        batch.visit(object, take);
    }
    if (!groups.empty()) {
        for (DrawObject& object : document.objects) {
            batch.visit(object, !object.selected && object.group != 0 && groups[object.group]);
        }
    }
    batch.finish();
}

// ---- the tool ----

PointerTool::Hover PointerTool::findHandle(ToolView& view, Point p) const {
    DrawingDocument& document = view.document();
    Hover h;
    // The handles belong to the common bounds here, and groupHandle tells pressOnHandle that the
    // drag is for the whole selection.
    if (document.selectionState == SelectionState::Several) {
        h.code = BoxHandleAt(document.selectionBounds, p);
        h.groupHandle = h.code != HandleCode::None;
        return h;
    }
    // Only the one selected object shows handles.
    if (document.selectionState != SelectionState::One || document.selectedObject == nullptr) {
        return h;
    }
    DrawObject& object = *document.selectedObject;
    h.object = &object;
    if (const auto* line = object.tryAs<model::LineGeometry>()) {
        // p2 is tested first, so on a line with both ends in reach the second end is picked. For
        // lines pointIndex is 1 or 2; for arcs it is 0 for start and 1 for end, and for vertices
        // it is the list index.
        if (InHandleSquare(line->p2, p)) {
            h.code = HandleCode::LineEnd;
            h.pointIndex = 2;
        } else if (InHandleSquare(line->p1, p)) {
            h.code = HandleCode::LineEnd;
            h.pointIndex = 1;
        }
        return h;
    }
    // The two radial points go before the box handles, so they win where the squares overlap; a
    // miss falls through to the box test.
    if (const auto* arc = object.tryAs<model::ArcGeometry>()) {
        if (InHandleSquare(arc->end, p)) {
            h.code = HandleCode::Radial;
            h.pointIndex = 1;
            return h;
        }
        if (InHandleSquare(arc->start, p)) {
            h.code = HandleCode::Radial;
            h.pointIndex = 0;
            return h;
        }
    }
    if (const auto* list = object.tryAs<model::PointListGeometry>(); list && IsVertexType(object.type)) {
        for (std::size_t i = 0; i < list->points.size(); ++i) {
            if (InHandleSquare(list->points[i], p)) {
                h.code = HandleCode::Vertex;
                h.pointIndex = static_cast<int>(i);
                return h;
            }
        }
    }
    h.code = BoxHandleAt(model::ObjectBounds(object), p);
    return h;
}

void PointerTool::mouseMove(ToolView& view, const ToolPoints& p) {
    switch (m_state) {
    case State::Idle:
        m_current = p.snapped;
        // The clamped point is used because a handle may lie off the grid, where a snapped point
        // could miss it.
        m_hover = findHandle(view, p.clamped);
        break;
    case State::Marquee:
        // The old rectangle is erased before the scroll, because scrolling changes the mapping and
        // the erasing pass would then hit other pixels.
        drawFeedbackRectangle(view, model::NormalisedBox(m_press, m_current));
        AutoScrollToPoint(view, p.snapped);
        m_current = p.snapped;
        drawFeedbackRectangle(view, model::NormalisedBox(m_press, m_current));
        break;
    case State::MoveResize:
        dragRectangle(view, p);
        break;
    case State::LineEndDrag:
        dragLineEnd(view, p);
        break;
    case State::RadialDrag:
        dragRadial(view, p);
        break;
    case State::VertexDrag:
        dragVertex(view, p);
        break;
    }
    // m_hover is not refreshed during a drag, so the cursor keeps the shape it had at the press.
    view.setCursor(CursorOf(m_hover.code));
}

void PointerTool::leftDown(ToolView& view, const ToolPoints& p) {
    if (m_state != State::Idle) {
        return;
    }
    // The handle under the press itself: a command may have changed the selection since the
    // last move.
    m_hover = findHandle(view, p.clamped);
    if (m_hover.code != HandleCode::None) {
        pressOnHandle(view, p.snapped);
    } else {
        pressElsewhere(view, p);
    }
}

void PointerTool::beginDrag(ToolView& view, State state) {
    m_state = state;
    // Move and resize show no rectangle until the first mouse move; the cleared flag keeps
    // dragRectangle and leftUp from erasing one that was never drawn.
    m_feedbackShown = false;
    view.toolDrag().setActive(true);
    view.setCapture(true);
}

// HandleCode::None marks the drag as a move, and a null object means that the whole selection
// moves. The objects are still unchanged when RecordChanged is called.
void PointerTool::beginMove(ToolView& view, Point p, const Rect& rect, DrawObject* object) {
    DrawingDocument& document = view.document();
    m_code = HandleCode::None;
    m_object = object;
    document.dragRect = rect;
    m_press = m_current = p;
    beginDrag(view, State::MoveResize);
    edit::RecordChanged(view);
}

void PointerTool::pressOnHandle(ToolView& view, Point p) {
    DrawingDocument& document = view.document();
    m_code = m_hover.code;
    m_object = m_hover.groupHandle ? nullptr : m_hover.object;
    edit::RecordChanged(view);
    m_press = m_current = p;
    switch (m_code) {
    case HandleCode::LineEnd: {
        const auto& line = m_object->as<model::LineGeometry>();
        m_pointIndex = m_hover.pointIndex;
        m_fixed = m_pointIndex == 2 ? line.p1 : line.p2;
        // The band starts at the snapped press point, not at the line's old end; releasing without
        // a move therefore puts the end there.
        m_moving = p;
        beginDrag(view, State::LineEndDrag);
        drawLineBands(view);
        return;
    }
    case HandleCode::Radial: {
        const auto& arc = m_object->as<model::ArcGeometry>();
        m_pointIndex = m_hover.pointIndex;
        m_fixed = m_pointIndex == 1 ? arc.start : arc.end;
        m_centre = model::Centre(arc.box);
        beginDrag(view, State::RadialDrag);
        {
            // The arc as it is, left for the repaint after the drag to take away.
            auto dc = view.feedbackDc();
            PrepareBand(view, *dc);
            const render::ViewMapping m = view.mapping();
            const Rect& box = arc.box;
            if (m_object->type == ObjectType::Pie) {
                render::MappedPie(m, *dc, box, arc.start.x, arc.start.y, arc.end.x, arc.end.y);
            } else {
                render::MappedArc(m, *dc, box, arc.start.x, arc.start.y, arc.end.x, arc.end.y);
            }
        }
        m_moving = p;
        drawRadialBands(view);
        return;
    }
    case HandleCode::Vertex: {
        const auto& list = m_object->as<model::PointListGeometry>();
        const auto n = list.points.size();
        const auto k = static_cast<std::size_t>(m_hover.pointIndex);
        const bool closed = m_object->type == ObjectType::Polygon;
        m_pointIndex = m_hover.pointIndex;
        m_neighbourCount = 0;
        // Collects the vertices joined to the dragged one, two at most. In a polygon the ends
        // wrap: with 4 points, vertex 0 gets 3 and 1. In an open shape vertex 0 gets 1 alone and
        // draws one band.
        if (k > 0) {
            m_neighbours[m_neighbourCount++] = list.points[k - 1];
        } else if (closed && n > 1) {
            m_neighbours[m_neighbourCount++] = list.points[n - 1];
        }
        if (k + 1 < n) {
            m_neighbours[m_neighbourCount++] = list.points[k + 1];
        } else if (closed && n > 1) {
            m_neighbours[m_neighbourCount++] = list.points[0];
        }
        m_moving = p;
        beginDrag(view, State::VertexDrag);
        drawLineBands(view);
        return;
    }
    default:
        document.selectedObject = m_object;
        document.dragRect = m_object ? model::ObjectBounds(*m_object) : document.selectionBounds;
        beginDrag(view, State::MoveResize);
        return;
    }
}

void PointerTool::pressElsewhere(ToolView& view, const ToolPoints& p) {
    DrawingDocument& document = view.document();
    const Point point = p.snapped;
    // Looked up before anything is deselected, because FindObjectAt starts from the current
    // selection. Control skips the lookup, so such a press can only move what is already selected.
    DrawObject* hit = p.control ? nullptr : FindObjectAt(document, view.mapping(), point);

    // Without Shift, a press inside the bounds of a multiple selection moves it, unless the press
    // found an object outside the selection. Returning here spares the selection from the
    // deselecting below.
    if ((hit == nullptr || hit->selected) && document.selectionState == SelectionState::Several && !p.shift) {
        if (Contains(document.selectionBounds, point)) {
            beginMove(view, point, document.selectionBounds, nullptr);
            return;
        }
        if (!p.control) {
            edit::DeselectAll(view);
        }
    }
    // After this a plain press finds the hit object deselected, so the toggle below selects it;
    // with Shift the selection stands and the toggle adds or removes the object and its group.
    if (!p.shift && !p.control) {
        edit::DeselectAll(view);
    }
    if (hit == nullptr && !p.control) {
        edit::DiscardUndo(view);
        m_press = m_current = point;
        beginDrag(view, State::Marquee);
        // Drawn at once, though still without extent, because mouseMove and leftUp begin by
        // erasing the marquee.
        drawFeedbackRectangle(view, model::NormalisedBox(m_press, m_current));
        return;
    }
    if (!p.control) {
        edit::SetSelectedWithGroup(view, *hit, hit->selected == 0);
    }
    // None is reached when Shift took away the last selected object or Control was pressed with
    // nothing selected; no drag begins then.
    switch (document.selectionState) {
    case SelectionState::None:
        view.toolDrag().setActive(false);
        edit::DiscardUndo(view);
        return;
    case SelectionState::One: {
        DrawObject& object = *document.selectedObject;
        Rect r = model::ObjectBounds(object);
        const render::ViewMapping m = view.mapping();
        // A zero-width or zero-height object still gets a rectangle one can see move.
        if (r.left == r.right) {
            // At 96 pixels per inch the width becomes 2 × (1440 / 96 + 1) = 32 units and the
            // height 1440 / 96 = 15. Right and bottom take the change, since finishMoveResize
            // works out the move from left and top.
            r.right = Word(r.right + 2 * (render::kUnitsPerInch / m.screenPixelsPerInchX + 1));
        }
        if (r.top == r.bottom) {
            r.bottom = Word(r.bottom + render::kUnitsPerInch / m.screenPixelsPerInchY);
        }
        beginMove(view, point, r, &object);
        PickUpStyles(document, object);
        return;
    }
    case SelectionState::Several:
        beginMove(view, point, document.selectionBounds, nullptr);
        return;
    }
}

// The point a rectangle drag follows: with Shift a corner keeps the proportions of the rectangle
// from the fixed corner to the press point; a middle handle moves along its own axis only.
Point PointerTool::rectangleDragPoint(const Rect& d, const ToolPoints& p) const {
    // The formulas read only the edges that the handle leaves in place, so they give the same
    // result however far the drag has gone. Bottom right with the fixed corner at (0, 0) and the
    // press at (200, 100): P.x = 300 gives P.y = 300 × 100 / 200 = 150.
    Point P = p.snapped;
    const Point A = m_press;
    const int L = d.left, T = d.top, R = d.right, B = d.bottom;
    switch (m_code) {
    case HandleCode::TopLeft:
        // A press level with the fixed edge would make the divisor zero; the point then stays
        // free.
        if (p.shift && R != A.x) {
            P.y = Word(B - (R - P.x) * (B - A.y) / (R - A.x));
        }
        break;
    case HandleCode::TopRight:
        if (p.shift && A.x != L) {
            P.y = Word(B - (P.x - L) * (B - A.y) / (A.x - L));
        }
        break;
    case HandleCode::BottomLeft:
        if (p.shift && R != A.x) {
            P.y = Word(T + (R - P.x) * (A.y - T) / (R - A.x));
        }
        break;
    case HandleCode::BottomRight:
        if (p.shift && A.x != L) {
            P.y = Word(T + (P.x - L) * (A.y - T) / (A.x - L));
        }
        break;
    case HandleCode::TopMiddle:
    case HandleCode::BottomMiddle:
        // Holding the other coordinate at its last value keeps sideways movement of the mouse out
        // of the autoscroll.
        P.x = m_current.x;
        break;
    case HandleCode::LeftMiddle:
    case HandleCode::RightMiddle:
        P.y = m_current.y;
        break;
    default:
        break;
    }
    return P;
}

// Moves the rectangle by the step from the last point to P, kept on the page; returns the point
// the rectangle went with, which stops where the rectangle meets a page edge.
Point PointerTool::moveRectangleOnPage(ToolView& view, Rect& d, Point P) const {
    // The step is measured from the last accepted point. With m_current.x = 500, P.x = 590 and 50
    // units left before the page edge, the rectangle moves 50 and the returned x is 550, so the
    // mouse has to come back past 550 before the rectangle leaves the edge.
    int dx = P.x - m_current.x;
    int dy = P.y - m_current.y;
    const int width = view.pageWidth();
    const int height = view.pageHeight();
    if (d.right + dx > width) {
        dx = width - d.right;
    }
    // The left and top checks come after the right and bottom ones, so a rectangle larger than the
    // page ends up at 0.
    if (d.left + dx < 0) {
        dx = -d.left;
    }
    if (d.bottom + dy > height) {
        dy = height - d.bottom;
    }
    if (d.top + dy < 0) {
        dy = -d.top;
    }
    d = model::Shifted(d, Word(-dx), Word(-dy));
    return {Word(m_current.x + dx), Word(m_current.y + dy)};
}

void PointerTool::dragRectangle(ToolView& view, const ToolPoints& p) {
    Rect& d = view.document().dragRect;
    Point P = rectangleDragPoint(d, p);
    if (m_feedbackShown) {
        drawFeedbackRectangle(view, d);
    }
    AutoScrollToPoint(view, P);
    // A move has no handle code, so no edge is changed and the rectangle is shifted whole; P then
    // becomes the point it actually reached.
    if (!MoveHandleEdges(d, m_code, P)) {
        P = moveRectangleOnPage(view, d, P);
    }
    m_current = P;
    drawFeedbackRectangle(view, d);
    m_feedbackShown = true;
}

void PointerTool::leftUp(ToolView& view, const ToolPoints& p) {
    if (m_state == State::Idle || !view.toolDrag().active()) {
        return;
    }
    const State state = m_state;
    endDrag(view);
    DrawingDocument& document = view.document();
    switch (state) {
    case State::Idle:
        break;
    case State::Marquee:
        drawFeedbackRectangle(view, model::NormalisedBox(m_press, m_current));
        SelectByRectangle(view, model::NormalisedBox(m_press, m_current));
        break;
    case State::MoveResize:
        if (m_feedbackShown) {
            drawFeedbackRectangle(view, document.dragRect);
            m_feedbackShown = false;
        }
        finishMoveResize(view);
        break;
    case State::LineEndDrag: {
        drawLineBands(view);
        // Invalidated before and after the change, so both the old and the new area are repainted.
        view.invalidateObjectArea(*m_object);
        auto& line = m_object->as<model::LineGeometry>();
        (m_pointIndex == 2 ? line.p2 : line.p1) = m_moving;
        (m_pointIndex == 2 ? line.p1 : line.p2) = m_fixed;
        view.invalidateObjectArea(*m_object);
        model::MarkChanged(view);
        break;
    }
    case State::RadialDrag: {
        drawRadialBands(view);
        view.invalidateObjectArea(*m_object);
        auto& arc = m_object->as<model::ArcGeometry>();
        (m_pointIndex == 1 ? arc.end : arc.start) = m_moving;
        view.invalidateObjectArea(*m_object);
        model::MarkChanged(view);
        break;
    }
    case State::VertexDrag: {
        drawLineBands(view);
        view.invalidateObjectArea(*m_object);
        auto& list = m_object->as<model::PointListGeometry>();
        // The point of the release is taken here, not m_moving, which holds that of the last move.
        list.points[static_cast<std::size_t>(m_pointIndex)] = p.snapped;
        // The box is rebuilt from all the points because the dragged vertex may have been the one
        // that set an edge; the list holds at least that vertex, so points[0] exists.
        Rect box{list.points[0].x, list.points[0].y, list.points[0].x, list.points[0].y};
        for (const Point q : list.points) {
            box = {std::min(box.left, q.x), std::min(box.top, q.y), std::max(box.right, q.x),
                   std::max(box.bottom, q.y)};
        }
        list.box = box;
        view.invalidateObjectArea(*m_object);
        model::MarkChanged(view);
        break;
    }
    }
    m_object = nullptr;
}

void PointerTool::cancel(ToolView& view) {
    if (m_state == State::Idle) {
        return;
    }
    // The geometry has not been changed yet, so erasing the feedback is enough and nothing is put
    // back.
    const State state = m_state;
    endDrag(view);
    switch (state) {
    case State::Idle:
        break;
    case State::Marquee:
        drawFeedbackRectangle(view, model::NormalisedBox(m_press, m_current));
        break;
    case State::MoveResize:
        if (m_feedbackShown) {
            drawFeedbackRectangle(view, view.document().dragRect);
            m_feedbackShown = false;
        }
        break;
    case State::LineEndDrag:
    case State::VertexDrag:
        drawLineBands(view);
        break;
    case State::RadialDrag:
        drawRadialBands(view);
        // The band of the arc as it was, drawn at the press, goes with the repaint.
        view.invalidateObjectArea(*m_object);
        break;
    }
    m_object = nullptr;
}

void PointerTool::endDrag(ToolView& view) {
    // Reset first, so a cancel or release that arrives while the capture is given up finds Idle
    // and returns.
    m_state = State::Idle;
    view.toolDrag().setActive(false);
    view.setCapture(false);
}

void PointerTool::finishMoveResize(ToolView& view) {
    DrawingDocument& document = view.document();
    const Rect d = document.dragRect;
    if (m_code == HandleCode::None) {
        if (document.selectionState == SelectionState::One && m_object != nullptr) {
            const Rect bounds = model::ObjectBounds(*m_object);
            const int dx = d.left - bounds.left;
            const int dy = d.top - bounds.top;
            // A press and release without movement leaves both offsets at zero, and the object is
            // not touched.
            if (dx != 0 || dy != 0) {
                edit::MoveObjectBy(view, *m_object, dx, dy);
            }
            return;
        }
        if (document.selectionState != SelectionState::Several) {
            return;
        }
        const Rect old = document.selectionBounds;
        const int dx = d.left - old.left;
        const int dy = d.top - old.top;
        view.invalidateSelectionHandles(old);
        if (dx != 0 || dy != 0) {
            for (DrawObject& object : document.objects) {
                if (object.selected) {
                    edit::MoveObjectBy(view, object, dx, dy);
                }
            }
        }
        // d is the old rectangle shifted as a whole, so it can serve as the new bounds without
        // asking the objects again.
        document.selectionBounds = d;
        view.invalidateSelectionHandles(d);
        return;
    }
    if (m_object != nullptr) {
        view.invalidateObjectArea(*m_object);
        edit::RectangleTransform(*m_object, model::ObjectBounds(*m_object), d);
        view.invalidateObjectArea(*m_object);
        model::MarkChanged(view);
        return;
    }
    // One source rectangle serves for the whole loop, so the objects scale together and keep their
    // places relative to each other; selectionBounds changes after the last of them.
    const Rect from = document.selectionBounds;
    for (DrawObject& object : document.objects) {
        if (object.selected) {
            view.invalidateObjectArea(object);
            edit::RectangleTransform(object, from, d);
            view.invalidateObjectArea(object);
            model::MarkChanged(view);
        }
    }
    view.invalidateSelectionHandles(from);
    document.selectionBounds = d;
    view.invalidateSelectionHandles(d);
}

void PointerTool::dragLineEnd(ToolView& view, const ToolPoints& p) {
    drawLineBands(view);
    Point P = p.snapped;
    // Constrained before the scroll, so the view follows the point the line will really have.
    ConstrainLine(m_fixed, P, p.shift);
    AutoScrollToPoint(view, P);
    m_moving = P;
    drawLineBands(view);
}

void PointerTool::dragRadial(ToolView& view, const ToolPoints& p) {
    drawRadialBands(view);
    Point P = p.snapped;
    ConstrainSquare(m_fixed, P, p.shift);
    AutoScrollToPoint(view, P);
    m_moving = P;
    drawRadialBands(view);
}

void PointerTool::dragVertex(ToolView& view, const ToolPoints& p) {
    drawLineBands(view);
    AutoScrollToPoint(view, p.snapped);
    m_moving = p.snapped;
    drawLineBands(view);
}

void PointerTool::leftDoubleClick(ToolView& view, const ToolPoints& p) {
    DrawingDocument& document = view.document();
    if (document.selectionState != SelectionState::One || document.selectedObject == nullptr) {
        return;
    }
    DrawObject& object = *document.selectedObject;
    switch (object.type) {
    case ObjectType::Line:
        // An action that was not set is skipped here and in the cases below.
        if (m_actions.lineEndings) {
            m_actions.lineEndings(view, object);
        }
        break;
    case ObjectType::Text:
        if (m_actions.editText) {
            m_actions.editText(view, object, view.mapping().LogicalToDevice(p.snapped));
        }
        break;
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
    case ObjectType::Pie:
    case ObjectType::ClosedCurve:
        if (m_actions.fill) {
            m_actions.fill(view, object);
        }
        break;
    case ObjectType::Polygon:
    case ObjectType::Segment:
    case ObjectType::Bezier:
        if (m_actions.polygonType) {
            m_actions.polygonType(view, object);
        }
        break;
    default:
        break;
    }
}

// ---- feedback ----

void PointerTool::drawFeedbackRectangle(ToolView& view, const Rect& r) const {
    auto dc = view.feedbackDc();
    ClipToDrawingArea(view, *dc);
    // XOR twice with the same pen restores the pixels, so a second call with the same rectangle
    // and mapping erases the first.
    dc->setRasterOp(platform::RasterOp::XorPen);
    dc->selectPen(platform::Pen{platform::PenStyle::Dot, 0, platform::kBlack});
    dc->selectBrush(platform::Brush::hollow());
    render::MappedRectangle(view.mapping(), *dc, model::NormalisedBox(TopLeft(r), BottomRight(r)));
}

void PointerTool::drawBand(ToolView& view, Point a, Point b) const {
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    const render::ViewMapping m = view.mapping();
    render::MappedMoveTo(m, *dc, a.x, a.y);
    render::MappedLineTo(m, *dc, b.x, b.y);
}

void PointerTool::drawLineBands(ToolView& view) const {
    // Branches on m_code, because leftUp and cancel call this after endDrag has already set
    // m_state to Idle.
    if (m_code == HandleCode::LineEnd) {
        drawBand(view, m_fixed, m_moving);
        return;
    }
    for (int i = 0; i < m_neighbourCount; ++i) {
        drawBand(view, m_neighbours[i], m_moving);
    }
}

void PointerTool::drawRadialBands(ToolView& view) const {
    drawBand(view, m_centre, m_moving);
    // The object supplies just its box and type; the ends come from m_fixed and m_moving, so the
    // band shows the arc as the release would leave it. m_object must not be cleared before the
    // last call.
    const auto& arc = m_object->as<model::ArcGeometry>();
    const Point start = m_pointIndex == 1 ? m_fixed : m_moving;
    const Point end = m_pointIndex == 1 ? m_moving : m_fixed;
    auto dc = view.feedbackDc();
    PrepareBand(view, *dc);
    const render::ViewMapping m = view.mapping();
    const Rect& box = arc.box;
    if (m_object->type == ObjectType::Pie) {
        render::MappedPie(m, *dc, box, start.x, start.y, end.x, end.y);
    } else {
        render::MappedArc(m, *dc, box, start.x, start.y, end.x, end.y);
    }
}

} // namespace quillet::tools
