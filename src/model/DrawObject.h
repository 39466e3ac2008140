#pragma once
// One object of a drawing: the header fields of its 20-byte record and its typed geometry.

#include "model/GeometryBlocks.h"
#include "model/ObjectType.h"

#include <cstdint>
#include <type_traits>

namespace quillet::model {

// The handle words of a header as they were read. They carry no meaning; they are kept so that a
// loaded drawing is written back as it was where the zero-or-not rule allows it.
struct StoredHandleWords {
    std::uint16_t geometry = 0;
    std::uint16_t next = 0;
    std::uint16_t prev = 0;
};

// Where an object's memory lies, for ObjectDeleter: its distance in bytes from the start of its
// arena block, or 0 for an object of its own. Copying or moving an object leaves the target's own.
class ArenaPlace {
public:
    ArenaPlace() = default;
    ArenaPlace(const ArenaPlace&) noexcept {}
    ArenaPlace& operator=(const ArenaPlace&) noexcept { return *this; }
    std::uint32_t offset = 0;
};

template <class T> inline constexpr bool kIsOutOfLine = false;
template <class G> inline constexpr bool kIsOutOfLine<OutOfLine<G>> = true;

class DrawObject {
public:
    // A new object of the given type with zeroed header fields and empty geometry of its kind.
    explicit DrawObject(ObjectType type);

    ObjectType type;
    std::uint16_t fill = 0;        // brush index, 1-based; 0 = no fill
    std::uint16_t lineEndings = 0; // Line only
    std::uint16_t pen = 0;         // pen index, 1-based (0 = default pen); a Text's font index, 0-based
    std::uint16_t reserved = 0;
    std::uint16_t group = 0;
    std::uint16_t selected = 0;
    StoredHandleWords handles;

private:
    friend class ObjectArena;
    friend struct ObjectDeleter;
    DrawObject(ObjectType type, ObjectArena* arena);
    ArenaPlace m_place; // in the padding before the geometry

public:
    Geometry geometry;

    // The geometry of the given kind; as<> requires the object to hold it, tryAs<> gives null.
    template <class G> G& as() { return *tryAs<G>(); }
    template <class G> const G& as() const { return *tryAs<G>(); }
    template <class G> G* tryAs() {
        if constexpr (std::is_same_v<G, SymbolGeometry>) {
            // The type word sits in the object's first cache line; walks over many objects test
            // it before touching the geometry.
            if (type != ObjectType::Symbol) {
                return nullptr;
            }
        }
        if constexpr (kHeldOutOfLine<G>) {
            auto* block = std::get_if<OutOfLine<G>>(&geometry);
            return block ? &**block : nullptr;
        } else {
            return std::get_if<G>(&geometry);
        }
    }
    template <class G> const G* tryAs() const { return const_cast<DrawObject*>(this)->tryAs<G>(); }

    // The box held in the first four words of the geometry (for a Line its two end points).
    Rect storedBox() const;
};

// Calls f with the object's geometry block (the block itself for one held out of line).
template <class Object, class F> decltype(auto) VisitGeometry(Object& object, F&& f) {
    return std::visit(
        [&](auto& g) -> decltype(auto) {
            if constexpr (kIsOutOfLine<std::remove_const_t<std::remove_reference_t<decltype(g)>>>) {
                return f(*g);
            } else {
                return f(g);
            }
        },
        object.geometry);
}

// The geometry alternative that an object of the type holds, its block made in the arena when one
// is given. Inline, so that a reader making many objects makes each without calls.
inline Geometry EmptyGeometryFor(ObjectType type, ObjectArena* arena = nullptr) {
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

inline DrawObject::DrawObject(ObjectType t) : type(t), geometry(EmptyGeometryFor(t)) {}

inline DrawObject::DrawObject(ObjectType t, ObjectArena* arena)
    : type(t), geometry(EmptyGeometryFor(t, arena)) {}

} // namespace quillet::model
