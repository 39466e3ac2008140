#include "model/DrawObject.h"

namespace quillet::model {

Geometry EmptyGeometryFor(ObjectType type, ObjectArena* arena) {
    switch (type) {
    case ObjectType::Line:
        return LineGeometry{};
    case ObjectType::Text:
        return OutOfLine<TextGeometry>(arena);
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
        return BoxGeometry{};
    case ObjectType::Arc:
    case ObjectType::Pie:
        return ArcGeometry{};
    case ObjectType::Polygon:
    case ObjectType::Segment:
    case ObjectType::Bezier:
    case ObjectType::OpenCurve:
    case ObjectType::ClosedCurve:
        return OutOfLine<PointListGeometry>(arena);
    case ObjectType::Bitmap:
        return OutOfLine<BitmapGeometry>(arena);
    case ObjectType::Symbol:
        return SymbolBlock(arena);
    case ObjectType::Metafile:
        return OutOfLine<MetafileGeometry>(arena);
    }
    return BoxGeometry{};
}

DrawObject::DrawObject(ObjectType t) : type(t), geometry(EmptyGeometryFor(t)) {}

DrawObject::DrawObject(ObjectType t, ObjectArena* arena) : type(t), geometry(EmptyGeometryFor(t, arena)) {}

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
