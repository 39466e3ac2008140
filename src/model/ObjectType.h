#pragma once
// The object types a drawing holds. Values 13 to 20 and above 23 are not used by any object.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet::model {

enum class ObjectType : std::uint16_t {
    Line = 1,
    Text = 2,
    Rectangle = 3,
    RoundedRect = 4,
    Circle = 5,
    Arc = 6,
    Pie = 7,
    Polygon = 8,
    Segment = 9,
    Bezier = 10,
    OpenCurve = 11,
    ClosedCurve = 12,
    Bitmap = 21,
    Symbol = 22,
    Metafile = 23,
};

// The type named by a stored word, or nothing for a value no object uses.
inline std::optional<ObjectType> ObjectTypeFromWord(std::uint16_t word) {
    if ((word >= 1 && word <= 12) || (word >= 21 && word <= 23)) {
        return static_cast<ObjectType>(word);
    }
    return std::nullopt;
}

std::string_view ObjectTypeName(ObjectType type);

constexpr bool IsBoxType(ObjectType t) {
    return t == ObjectType::Rectangle || t == ObjectType::RoundedRect || t == ObjectType::Circle;
}
constexpr bool IsArcType(ObjectType t) {
    return t == ObjectType::Arc || t == ObjectType::Pie;
}
constexpr bool IsPointListType(ObjectType t) {
    return static_cast<std::uint16_t>(t) >= 8 && static_cast<std::uint16_t>(t) <= 12;
}
// The shapes whose interior is filled with their brush.
constexpr bool IsClosedShape(ObjectType t) {
    return IsBoxType(t) || t == ObjectType::Pie || t == ObjectType::Polygon || t == ObjectType::ClosedCurve;
}
// The open shapes whose tools store the current fill although nothing is filled.
constexpr bool IsOpenShapeWithFill(ObjectType t) {
    return t == ObjectType::Arc || t == ObjectType::Segment || t == ObjectType::Bezier ||
           t == ObjectType::OpenCurve;
}

} // namespace quillet::model
