/*
 * Builds the same mixed drawing for a given size on every call, with no randomness, so timings of
 * different runs are comparable. FillMixed first obtains a few styles from the document, then
 * makes the objects one by one in an arena and appends them to the document's list. Type,
 * position, styles and group all follow from the object's index alone.
 */
#include "GeneratedDrawing.h"

#include "model/DrawObject.h"
#include "model/ObjectArena.h"
#include "model/StyleTables.h"

namespace quillet::bench {

using namespace quillet::model;

namespace {

// Gives 0 to 11999, so adding a box's 200 still fits 16 bits. Index 323 with salt 1 gives 12052,
// wrapped to 52. Salts 1 and 2 differ by 101, so the boxes lie along a wrapped diagonal.
std::int16_t Coord(std::size_t i, std::size_t salt) {
    return static_cast<std::int16_t>((i * 37 + salt * 101) % 12000);
}

ObjectPtr Make(ObjectArena& arena, ObjectType type, std::size_t i, std::uint16_t pen, std::uint16_t fill,
               std::uint16_t font) {
    auto o = arena.make(type);
    const std::int16_t x = Coord(i, 1), y = Coord(i, 2);
    const Rect box{x, y, static_cast<std::int16_t>(x + 200), static_cast<std::int16_t>(y + 100)};
    o->pen = pen;
    if (IsClosedShape(type)) {
        o->fill = fill;
    }
    VisitGeometry(*o, [&](auto& g) {
        using G = std::decay_t<decltype(g)>;
        // A line is the one geometry here without a box; it runs between the corners instead.
        if constexpr (std::is_same_v<G, LineGeometry>) {
            g = {{x, y}, {box.right, box.bottom}};
        } else {
            g.box = box;
        }
        if constexpr (std::is_same_v<G, TextGeometry>) {
            g.text = "Label\r\nline two";
            // A text object keeps its font index in the pen field, so this replaces the pen set
            // above.
            o->pen = font;
        } else if constexpr (std::is_same_v<G, ArcGeometry>) {
            g.start = {x, y};
            g.end = {box.right, y};
        } else if constexpr (std::is_same_v<G, PointListGeometry>) {
            const Point corners[] = {{x, y}, {box.right, y}, {box.right, box.bottom}, {x, box.bottom}};
            g.points.assign(corners, &arena);
        } else if constexpr (std::is_same_v<G, BitmapGeometry>) {
            g.bitmap.width = 16;
            g.bitmap.height = 4;
            g.bitmap.widthBytes = 2;
            // 8 bytes are widthBytes times height, 2 by 4.
            g.bitmap.bits.assign(8, 0x5A);
        } else if constexpr (std::is_same_v<G, MetafileGeometry>) {
            g.picture.bits.assign(64, 0);
        } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
            auto a = arena.make(ObjectType::Rectangle);
            a->as<BoxGeometry>().box = {0, 0, 50, 50};
            a->pen = pen;
            auto b = arena.make(ObjectType::Line);
            b->as<LineGeometry>() = {{0, 0}, {50, 50}};
            g.children.pushBack(std::move(a));
            g.children.pushBack(std::move(b));
            g.childrenWord = 1;
        }
    });
    return o;
}

} // namespace

void FillMixed(DrawingDocument& document, std::size_t n, std::size_t groups) {
    static constexpr ObjectType kTypes[] = {
        ObjectType::Line,     ObjectType::Text,      ObjectType::Rectangle, ObjectType::RoundedRect,
        ObjectType::Circle,   ObjectType::Arc,       ObjectType::Pie,       ObjectType::Polygon,
        ObjectType::Segment,  ObjectType::Bezier,    ObjectType::OpenCurve, ObjectType::ClosedCurve,
        ObjectType::Line,     ObjectType::Rectangle, ObjectType::Bitmap,    ObjectType::Symbol,
        ObjectType::Metafile,
    };
    std::uint16_t pens[4], fills[4];
    for (std::uint8_t k = 0; k < 4; ++k) {
        pens[k] = *FindOrAddPen(document, k, static_cast<std::uint16_t>(15 * k), 40 * k, 0, 0);
        fills[k] = *FindOrAddBrush(document, 0, k, 0, 60 * k, 0);
    }
    const std::uint16_t font = *FindOrAddFont(document, "Helv", 10, 0, 0, 0);
    // The objects lie in memory as those of a drawing just read do.
    ObjectArena arena;
    for (std::size_t i = 0; i < n; ++i) {
        // The fill advances once every four objects, so pens and fills meet in all 16 pairs.
        // Object 20 is a RoundedRect with pens[0] and fills[1].
        auto o = Make(arena, kTypes[i % std::size(kTypes)], i, pens[i % 4], fills[(i / 4) % 4], font);
        o->selected = 1;
        if (groups > 0) {
            // Members of a group are spread through the list: with 10000 objects and 2500 groups,
            // group 1 holds objects 0, 2500, 5000 and 7500. Numbers start at 1, and groups must
            // not exceed 65535 to fit the field.
            o->group = static_cast<std::uint16_t>(1 + i % groups);
        }
        document.objects.pushBack(std::move(o));
    }
}

} // namespace quillet::bench
