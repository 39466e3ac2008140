/*
 * Finds the vertex or segment of the selected point list under the mouse, and on release of the
 * left button removes or inserts a vertex. The cursor and the edit both rely on FindPointListHit,
 * so the cursor shows where a click would find something. The hit is worked out afresh for each
 * message. An edit runs in a fixed order: undo record, points, bounding box, change mark, with the
 * repaint request placed differently for the two kinds.
 */
#include "tools/ArrowHandleTool.h"

#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/GeometryBlocks.h"
#include "model/ObjectOperations.h"
#include "platform/Prompter.h"
#include "render/Handles.h"
#include "tools/PointerTool.h"
#include "tools/PolygonTools.h"
#include "tools/ToolView.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace quillet::tools {

using model::DrawObject;
using model::ObjectType;
using model::Point;

namespace {

bool IsVertexType(ObjectType t) {
    return t == ObjectType::Polygon || t == ObjectType::Segment || t == ObjectType::Bezier;
}

// Returns null unless exactly one object is selected and it is a vertex type that holds a point
// list. Callers may then read its PointListGeometry without another check.
DrawObject* SelectedPointList(model::DrawingDocument& document) {
    if (document.selectionState != model::SelectionState::One || document.selectedObject == nullptr) {
        return nullptr;
    }
    DrawObject* object = document.selectedObject;
    if (!IsVertexType(object->type) || object->tryAs<model::PointListGeometry>() == nullptr) {
        return nullptr;
    }
    return object;
}

bool InHandleSquare(Point centre, Point p) {
    constexpr int kHalf = render::kHandleSize / 2;
    // Both edges count: a half size of 2 accepts offsets from -2 to 2, five positions each way.
    return std::abs(p.x - centre.x) <= kHalf && std::abs(p.y - centre.y) <= kHalf;
}

void SetCursorFor(ToolView& view, Point p) {
    const bool over = FindPointListHit(view, p).kind != PointListHit::Kind::None;
    view.setCursor(over ? CursorKind::ArrowHandle : CursorKind::Arrow);
}

} // namespace

PointListHit FindPointListHit(ToolView& view, Point p) {
    model::DrawingDocument& document = view.document();
    const DrawObject* object = SelectedPointList(document);
    if (!object) {
        return {};
    }
    const auto& points = object->as<model::PointListGeometry>().points;
    const std::size_t n = points.size();
    // Vertices go first because each is also the end of a segment; testing segments first would
    // make vertices hard to hit.
    for (std::size_t i = 0; i < n; ++i) {
        if (InHandleSquare(points[i], p)) {
            return {PointListHit::Kind::Vertex, i};
        }
    }
    // Each segment is tested as a Line would be by the Pointer tool, through its pixel boxes.
    const render::ViewMapping mapping = view.mapping();
    // A scratch line, never added to the document, given new end points for each segment.
    DrawObject segment(ObjectType::Line);
    auto& line = segment.as<model::LineGeometry>();
    // With four points a Polygon has segments 0 to 3, and the modulo below joins point 3 to point
    // 0; the open types have 0 to 2. The check for zero keeps the unsigned n - 1 from wrapping
    // round on an empty list.
    const std::size_t segments = object->type == ObjectType::Polygon ? n : (n > 0 ? n - 1 : 0);
    for (std::size_t i = 0; i < segments; ++i) {
        line = {points[i], points[(i + 1) % n]};
        if (ObjectHit(document, mapping, segment, p)) {
            return {PointListHit::Kind::Segment, i};
        }
    }
    return {};
}

void ArrowHandleTool::mouseMove(ToolView& view, const ToolPoints& p) {
    SetCursorFor(view, p.snapped);
}

void ArrowHandleTool::leftDown(ToolView& view, const ToolPoints& p) {
    SetCursorFor(view, p.snapped);
}

void ArrowHandleTool::leftDoubleClick(ToolView& view, const ToolPoints& p) {
    SetCursorFor(view, p.snapped);
}

void ArrowHandleTool::rightDown(ToolView& view, const ToolPoints& p) {
    // The routing takes the window back to the Pointer tool.
    SetCursorFor(view, p.snapped);
}

void ArrowHandleTool::leftUp(ToolView& view, const ToolPoints& p) {
    const PointListHit hit = FindPointListHit(view, p.snapped);
    SetCursorFor(view, p.snapped);
    // Must come before the points change, so that the record holds the object as it was.
    edit::RecordChanged(view);
    if (hit.kind == PointListHit::Kind::None) {
        return;
    }
    // A hit means SelectedPointList accepted the object, so the pointer and the geometry type need
    // no check here.
    DrawObject& object = *view.document().selectedObject;
    auto& geometry = object.as<model::PointListGeometry>();
    auto& points = geometry.points;
    if (hit.kind == PointListHit::Kind::Segment) {
        if (points.size() >= model::kMaxPointCount) {
            view.prompter().beep();
            return;
        }
        try {
            // The new vertex goes between the segment's ends: a hit on segment 1 inserts at index
            // 2. On a Polygon's closing segment, index n - 1, it is appended.
            points.insert(points.begin() + static_cast<std::ptrdiff_t>(hit.index + 1), p.snapped);
        } catch (const std::bad_alloc&) {
            // A failed allocation leaves the list as it was, so there is nothing to roll back.
            view.prompter().beep();
            return;
        }
        // The clicked point may lie slightly off the segment and widen the bounds, so the box is
        // updated before the area is invalidated.
        geometry.box = PointListBounds(points);
        view.invalidateObjectArea(object);
        model::MarkChanged(view);
        return;
    }
    if (points.size() <= 3) {
        return; // a point list keeps at least three vertices here
    }
    // Here the area is invalidated first, while the box still takes in the vertex about to go;
    // afterwards the bounds may be smaller and miss it.
    view.invalidateObjectArea(object);
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(hit.index));
    geometry.box = PointListBounds(points);
    model::MarkChanged(view);
}

} // namespace quillet::tools
