/*
 * Turns changed points, boxes and whole objects into device rectangles and hands them to an
 * Invalidator, which keeps the pending area. Coordinates are mapped from logical units first and
 * widened by a few pixels afterwards, so that slack is the same at every resolution. Invalidating
 * an object marks its bounds and then its handles, which depend on its type. Both object functions
 * first compute one rectangle enclosing all they could add, and return early when the target
 * already covers it.
 */
#include "view/Invalidation.h"

#include "model/DrawObject.h"
#include "model/ObjectOperations.h"
#include "render/Handles.h"

#include <algorithm>
#include <optional>

namespace quillet::view {

using model::Word;

namespace {

// In logical units, a quarter inch, added on every side of the bounds.
constexpr int kPenMargin = 360;

platform::Rect Mapped(const render::ViewMapping& m, int left, int top, int right, int bottom) {
    const render::DevicePoint a = m.LogicalToDevice(left, top);
    const render::DevicePoint b = m.LogicalToDevice(right, bottom);
    return {a.x, a.y, b.x, b.y};
}

// The device rectangle that every rectangle InvalidateObject gives for the object lies within;
// none where the grown coordinates would wrap around 16 bits (the rectangles then land elsewhere).
std::optional<platform::Rect> ObjectReach(const render::ViewMapping& m, const model::DrawObject& object) {
    // The area is invalidated from the bounds but many handles from the stored box, so the reach
    // needs both. Taking minimum and maximum of opposite edges also copes with a box whose corners
    // are swapped.
    const model::Rect bounds = model::ObjectBounds(object);
    const model::Rect stored = object.storedBox();
    int left = std::min({bounds.left, bounds.right, stored.left, stored.right});
    int top = std::min({bounds.top, bounds.bottom, stored.top, stored.bottom});
    int right = std::max({bounds.left, bounds.right, stored.left, stored.right});
    int bottom = std::max({bounds.top, bounds.bottom, stored.top, stored.bottom});
    const auto add = [&](model::Point p) {
        left = std::min<int>(left, p.x);
        top = std::min<int>(top, p.y);
        right = std::max<int>(right, p.x);
        bottom = std::max<int>(bottom, p.y);
    };
    // These points get handles of their own, so they count even where they lie outside the boxes.
    if (const auto* g = object.tryAs<model::ArcGeometry>()) {
        add(g->start);
        add(g->end);
    } else if (const auto* p = object.tryAs<model::PointListGeometry>()) {
        add({p->box.left, p->box.top});
        add({p->box.right, p->box.bottom});
        for (const model::Point q : p->points) {
            add(q);
        }
    }
    // Wide enough for the pen margin and a handle square about any of those points.
    constexpr int kGrow = kPenMargin + render::kHandleSize;
    left -= kGrow;
    top -= kGrow;
    right += kGrow;
    bottom += kGrow;
    // The sums are ints, so an overflow shows here instead of wrapping: a right edge of 32500
    // grows to at least 32860, above 32767. Without a reach the caller skips the shortcut and
    // invalidates piece by piece.
    if (left < -32768 || top < -32768 || right > 32767 || bottom > 32767) {
        return std::nullopt;
    }
    const platform::Rect r = Mapped(m, left, top, right, bottom);
    // The largest slack used below in each direction: 10 sideways from InvalidateHandle, 5 up and
    // down from InvalidateArea. Raise these if either grows, or the shortcut could skip pixels
    // that need repainting.
    return platform::Rect{r.left - 10, r.top - 5, r.right + 10, r.bottom + 5};
}

// Whether nothing the object's invalidation would add can change the target's pending area.
bool AlreadyPending(const render::ViewMapping& m, const Invalidator& target,
                    const model::DrawObject& object) {
    const std::optional<platform::Rect> reach = ObjectReach(m, object);
    return reach && target.covers(*reach);
}

} // namespace

void InvalidateHandle(const render::ViewMapping& m, Invalidator& target, model::Point point) {
    // Right and bottom are later taken from left and top plus the full size, so an odd size loses
    // nothing to the halving.
    const int left = point.x - render::kHandleSize / 2;
    const int top = point.y - render::kHandleSize / 2;
    const platform::Rect r = Mapped(m, left, top, left + render::kHandleSize, top + render::kHandleSize);
    target.invalidateRect({r.left - 10, r.top - 2, r.right + 10, r.bottom + 2});
}

void InvalidateHandles(const render::ViewMapping& m, Invalidator& target, const model::Rect& rect) {
    // Each handle gets its own rectangle, so the inside of a large box is not marked.
    for (const model::Point p : render::HandlePositions(rect)) {
        InvalidateHandle(m, target, p);
    }
}

void InvalidateArea(const render::ViewMapping& m, Invalidator& target, model::Point a, model::Point b) {
    // The slack widens the box only if left and top are the smaller edges, hence the ordering
    // before mapping.
    const model::Rect box = model::NormalisedBox(a, b);
    const platform::Rect r = Mapped(m, box.left, box.top, box.right, box.bottom);
    target.invalidateRect({r.left - 5, r.top - 5, r.right + 5, r.bottom + 5});
}

void InvalidateObject(const render::ViewMapping& m, Invalidator& target, const model::DrawObject& object) {
    if (AlreadyPending(m, target, object)) {
        return;
    }
    model::Rect b = model::ObjectBounds(object);
    // A text's pen value is ignored, while a symbol gets the margin whatever its own pen.
    const bool widePen = object.type != model::ObjectType::Text && object.pen != 0;
    if (widePen || object.type == model::ObjectType::Symbol) {
        b = {Word(b.left - kPenMargin), Word(b.top - kPenMargin), Word(b.right + kPenMargin),
             Word(b.bottom + kPenMargin)};
    }
    InvalidateArea(m, target, {b.left, b.top}, {b.right, b.bottom});
    // This repeats the pending test, now with the area just added counted as well.
    InvalidateObjectHandles(m, target, object);
}

void InvalidateObjectHandles(const render::ViewMapping& m, Invalidator& target,
                             const model::DrawObject& object) {
    using model::ObjectType;
    if (AlreadyPending(m, target, object)) {
        return;
    }
    // A new object type needs a case here, or its handles are never marked; any points it has
    // outside its boxes must also be added to ObjectReach.
    switch (object.type) {
    case ObjectType::Line:
        if (const auto* g = object.tryAs<model::LineGeometry>()) {
            InvalidateHandle(m, target, g->p1);
            InvalidateHandle(m, target, g->p2);
        }
        return;
    case ObjectType::Arc:
    case ObjectType::Pie:
        if (const auto* g = object.tryAs<model::ArcGeometry>()) {
            InvalidateHandles(m, target, g->box);
            InvalidateHandle(m, target, g->start);
            InvalidateHandle(m, target, g->end);
        }
        return;
    case ObjectType::Polygon:
    case ObjectType::Segment:
    case ObjectType::Bezier:
        if (const auto* g = object.tryAs<model::PointListGeometry>()) {
            InvalidateHandles(m, target, g->box);
            for (const model::Point p : g->points) {
                InvalidateHandle(m, target, p);
            }
        }
        return;
    case ObjectType::Text:
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
    case ObjectType::OpenCurve:
    case ObjectType::ClosedCurve:
    case ObjectType::Bitmap:
    case ObjectType::Symbol:
    case ObjectType::Metafile:
        // The handles sit on the stored box, which need not equal the bounds used for the area.
        InvalidateHandles(m, target, object.storedBox());
        return;
    }
    // Values that no object type uses (13 to 20, above 23) have no handles.
}

} // namespace quillet::view
