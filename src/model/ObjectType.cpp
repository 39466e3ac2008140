/*
 * Maps an object type to a fixed English name held in a string literal, so the returned view stays
 * valid for the whole program.
 */
#include "model/ObjectType.h"

namespace quillet::model {

std::string_view ObjectTypeName(ObjectType type) {
    switch (type) {
    case ObjectType::Line:
        return "Line";
    case ObjectType::Text:
        return "Text";
    case ObjectType::Rectangle:
        return "Rectangle";
    case ObjectType::RoundedRect:
        return "RoundedRect";
    case ObjectType::Circle:
        return "Circle";
    case ObjectType::Arc:
        return "Arc";
    case ObjectType::Pie:
        return "Pie";
    case ObjectType::Polygon:
        return "Polygon";
    case ObjectType::Segment:
        return "Segment";
    case ObjectType::Bezier:
        return "Bezier";
    case ObjectType::OpenCurve:
        return "OpenCurve";
    case ObjectType::ClosedCurve:
        return "ClosedCurve";
    case ObjectType::Bitmap:
        return "Bitmap";
    case ObjectType::Symbol:
        return "Symbol";
    case ObjectType::Metafile:
        return "Metafile";
    }
    // The switch has no default, so a compiler can warn when a new type lacks a case; a value
    // outside the enumeration, such as a cast 13, ends here.
    return "Unknown";
}

} // namespace quillet::model
