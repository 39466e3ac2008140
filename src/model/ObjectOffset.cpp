/*
 * Shifts each coordinate of an object's geometry by an offset, through overloads that build
 * rectangles and points on one 16-bit addition.
 */
#include "model/ObjectOffset.h"

#include "model/DrawObject.h"

#include <cstdint>
#include <type_traits>

namespace quillet::model {

namespace {

// The sum is taken in unsigned words, so it wraps instead of overflowing: 32767 moved by 1 gives
// -32768, and 5 moved by -1 is 5 + 65535, whose low 16 bits are 4.
std::int16_t Offset(std::int16_t v, int d) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(v) + static_cast<std::uint16_t>(d)));
}

Point Offset(Point p, int dx, int dy) {
    return {Offset(p.x, dx), Offset(p.y, dy)};
}

Rect Offset(Rect r, int dx, int dy) {
    return {Offset(r.left, dx), Offset(r.top, dy), Offset(r.right, dx), Offset(r.bottom, dy)};
}

} // namespace

void OffsetObject(DrawObject& object, int dx, int dy) {
    VisitGeometry(object, [&](auto& g) {
        using G = std::decay_t<decltype(g)>;
        // A line is the one kind handled without a box.
        if constexpr (std::is_same_v<G, LineGeometry>) {
            g.p1 = Offset(g.p1, dx, dy);
            g.p2 = Offset(g.p2, dx, dy);
        } else {
            g.box = Offset(g.box, dx, dy);
        }
        if constexpr (std::is_same_v<G, ArcGeometry>) {
            g.start = Offset(g.start, dx, dy);
            g.end = Offset(g.end, dx, dy);
        } else if constexpr (std::is_same_v<G, PointListGeometry>) {
            for (Point& p : g.points) {
                p = Offset(p, dx, dy);
            }
        }
    });
}

} // namespace quillet::model
