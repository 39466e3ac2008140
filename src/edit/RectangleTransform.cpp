/*
 * Resizes a drawing object by the change from one rectangle to another. RectangleTransform reduces
 * each axis to a fixed and a moving edge, TransformAxis picks the coordinates to scale by the kind
 * of geometry, and ScaleAbout does the arithmetic. X and Y run as separate passes, and a symbol
 * calls back into RectangleTransform for its members in each pass.
 */
#include "edit/RectangleTransform.h"

#include "model/DrawObject.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillet::edit {

using model::DrawObject;
using model::Point;
using model::Rect;
using model::Word;

std::int16_t ScaleAbout(std::int16_t v, std::int16_t f, std::int16_t n, std::int16_t o) {
    // The product is kept to 32 bits, as the stored arithmetic has it; the division is done wide
    // so that no quotient can overflow.
    const auto product = static_cast<std::int32_t>(static_cast<std::int64_t>(v - f) * (n - f));
    // With f 10, o 30 and n 40, v 15 gives 5 * 30 / 20 = 7 and so 17, while v 5 gives -7 and so 3:
    // rounding goes toward the fixed edge on both sides.
    const auto quotient = static_cast<std::int32_t>(static_cast<std::int64_t>(product) / (o - f));
    return Word(f + quotient);
}

namespace {

// The scaling of one axis, or none when that axis does not change.
struct AxisMap {
    std::int16_t fixed = 0;
    std::int16_t newEdge = 0;
    std::int16_t oldEdge = 0;

    std::int16_t operator()(std::int16_t v) const { return ScaleAbout(v, fixed, newEdge, oldEdge); }
};

std::optional<AxisMap> AxisMapOf(std::int16_t fromLow, std::int16_t fromHigh, std::int16_t toLow,
                                 std::int16_t toHigh) {
    // From 0..100 to 0..50 the low edge is fixed and 80 becomes 40; from 0..100 to 20..100 the
    // high edge is fixed and 50 becomes 60.
    if (fromLow == toLow && fromHigh != toHigh) {
        return AxisMap{fromLow, toHigh, fromHigh};
    }
    if (fromHigh == toHigh && fromLow != toLow) {
        return AxisMap{fromHigh, toLow, fromLow};
    }
    return std::nullopt;
}

enum class Axis { X, Y };

std::int16_t& Coordinate(Point& p, Axis axis) {
    return axis == Axis::X ? p.x : p.y;
}

// Scales one axis of a box and puts its edges back in order.
void ScaleBox(Rect& box, Axis axis, const AxisMap& map) {
    std::int16_t& low = axis == Axis::X ? box.left : box.top;
    std::int16_t& high = axis == Axis::X ? box.right : box.bottom;
    low = map(low);
    high = map(high);
    // A moving edge that passes the fixed one mirrors the box: from 0..100 to 0..-50, a box of
    // 20..60 maps to -10..-30 and is stored as -30..-10.
    if (low > high) {
        std::swap(low, high);
    }
}

Rect AtOrigin(const Rect& r) {
    return {0, 0, Word(r.right - r.left), Word(r.bottom - r.top)};
}

void TransformAxis(DrawObject& object, Axis axis, const AxisMap& map) {
    VisitGeometry(object, [&](auto& g) {
        using G = std::remove_cvref_t<decltype(g)>;
        if constexpr (std::is_same_v<G, model::LineGeometry>) {
            Coordinate(g.p1, axis) = map(Coordinate(g.p1, axis));
            Coordinate(g.p2, axis) = map(Coordinate(g.p2, axis));
        } else if constexpr (std::is_same_v<G, model::ArcGeometry>) {
            ScaleBox(g.box, axis, map);
            Coordinate(g.start, axis) = map(Coordinate(g.start, axis));
            Coordinate(g.end, axis) = map(Coordinate(g.end, axis));
        } else if constexpr (std::is_same_v<G, model::PointListGeometry>) {
            ScaleBox(g.box, axis, map);
            for (Point& p : g.points) {
                Coordinate(p, axis) = map(Coordinate(p, axis));
            }
        } else if constexpr (std::is_same_v<G, model::SymbolGeometry>) {
            // Must be taken before ScaleBox overwrites the box. Members get only the change of
            // size: the edges are sorted again by then, so a mirrored resize does not mirror them.
            const Rect before = AtOrigin(g.box);
            ScaleBox(g.box, axis, map);
            const Rect after = AtOrigin(g.box);
            for (DrawObject& child : g.children) {
                RectangleTransform(child, before, after);
            }
        } else {
            // Text, Rectangle, RoundedRect, Circle, Bitmap and Metafile: their box alone.
            ScaleBox(g.box, axis, map);
        }
    });
}

} // namespace

void RectangleTransform(DrawObject& object, const Rect& from, const Rect& to) {
    // Keeps the divisor in ScaleAbout nonzero; a rectangle that is flat in one axis stops the
    // other axis too.
    if (from.left == from.right || from.top == from.bottom) {
        return;
    }
    if (const auto x = AxisMapOf(from.left, from.right, to.left, to.right)) {
        TransformAxis(object, Axis::X, *x);
    }
    if (const auto y = AxisMapOf(from.top, from.bottom, to.top, to.bottom)) {
        TransformAxis(object, Axis::Y, *y);
    }
}

} // namespace quillet::edit
