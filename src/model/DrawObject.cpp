/*
 * Picks an object's box out of whichever geometry it holds; a line's end points are passed on
 * unsorted.
 */
#include "model/DrawObject.h"

namespace quillet::model {

Rect DrawObject::storedBox() const {
    return VisitGeometry(*this, [](const auto& g) -> Rect {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, LineGeometry>) {
            return Rect{g.p1.x, g.p1.y, g.p2.x, g.p2.y};
        } else {
            return g.box;
        }
    });
}

} // namespace quillet::model
