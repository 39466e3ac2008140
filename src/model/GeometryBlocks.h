#pragma once
// The typed geometry of each object kind. Coordinates are LogicalUnits; a Symbol's children are
// relative to the top-left corner of its box.

#include "model/DecodedCache.h"
#include "model/Geometry.h"
#include "model/ObjectArena.h"
#include "model/ObjectList.h"
#include "model/PointArray.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quillet::model {

// Geometry blocks are sized in 16 bits: a point list's 10 + 4n bytes and a text's n + 11 bytes
// must stay within 65535. Readers refuse larger counts; the tools never make them.
inline constexpr std::size_t kMaxPointCount = 16381;
inline constexpr std::size_t kMaxTextLength = 65524;

struct LineGeometry {
    Point p1; // the end points in the order they were drawn, not normalised
    Point p2;
};

struct TextGeometry {
    TextGeometry() = default;
    TextGeometry(Rect b, std::string t) : box(b), text(std::move(t)) {}

    Rect box;
    std::string text; // Windows-1252 bytes; a line break is CR LF; at most kMaxTextLength bytes
    // The text laid out and drawn once for a font and box size, kept by the renderer so that a
    // repaint does not measure and shape it again; it notes what it was made from.
    DecodedCache layoutCache;
};

struct BoxGeometry {
    Rect box; // normalised
};

struct ArcGeometry {
    Rect box; // the full ellipse, normalised
    Point start;
    Point end;
};

struct PointListGeometry {
    Rect box; // bounding box of all points
    PointArray points;
};

// A device-dependent bitmap: the 14-byte description and its bits, kept exactly as stored.
struct DeviceBitmap {
    std::int16_t type = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t widthBytes = 0;
    std::uint8_t planes = 1;
    std::uint8_t bitsPerPixel = 1;
    std::uint32_t bitsPointer = 0;  // as stored; meaningless
    std::vector<std::uint8_t> bits; // scan lines top to bottom, one plane after another
    // The picture decoded for drawing, kept by the renderer so that a repaint does not decode the
    // bits again; it notes which description and bits it was made from. Opaque to the model.
    DecodedCache decodedCache;

    // widthBytes × planes × height, the number of bytes the description asks for.
    std::size_t bitByteCount() const;
};

struct BitmapGeometry {
    Rect box;
    std::uint16_t bitmapWord = 0; // the stored handle word; meaningless
    DeviceBitmap bitmap;
};

// The metafile-picture record and the metafile bytes it owns.
struct MetafilePicture {
    std::int16_t mappingMode = 0;
    std::int16_t xExt = 0;
    std::int16_t yExt = 0;
    std::uint16_t metafileWord = 0; // the stored handle word; meaningless
    std::vector<std::uint8_t> bits; // a standard Windows metafile, possibly followed by slack
};

struct MetafileGeometry {
    Rect box;
    std::uint16_t pictureWord = 0; // the stored handle word; meaningless
    MetafilePicture picture;
};

using FixedText128 = std::array<char, 128>;

struct SymbolGeometry {
    Rect box;
    Rect layoutBox;
    Rect naturalBox;
    std::uint16_t linked = 0;
    std::array<std::uint8_t, 128> reserved{};
    FixedText128 libraryPath{};  // NUL-terminated
    FixedText128 symbolNumber{}; // NUL-terminated decimal text
    std::uint16_t orientation = 0;
    std::uint16_t childrenWord = 0; // the stored handle word; only zero or not matters
    ObjectList children;
};

// A geometry held out of line. Only lines, boxes and arcs are held in the object itself: every
// other block is larger or owns memory of its own, and holding it apart keeps each object at 48
// bytes, so that walks over many objects read few bytes. An object made in an ObjectArena has
// its block there too, among the blocks of the objects made with it.
template <class G> class OutOfLine {
public:
    OutOfLine() : m_block(Make(nullptr)) {}
    explicit OutOfLine(ObjectArena* arena) : m_block(Make(arena)) {}
    // Not explicit: a Geometry is made from a block's value as from any other alternative's.
    OutOfLine(G&& geometry) : m_block(Make(nullptr, std::move(geometry))) {}
    G& operator*() { return *m_block; }
    const G& operator*() const { return *m_block; }

private:
    static_assert(alignof(G) <= 8);
    struct Free {
        void operator()(G* block) const noexcept {
            block->~G();
            FreeGeometryMemory(block);
        }
    };
    template <class... Args> static G* Make(ObjectArena* arena, Args&&... args) {
        void* memory = GeometryMemory(sizeof(G), arena);
        try {
            return new (memory) G(std::forward<Args>(args)...);
        } catch (...) {
            FreeGeometryMemory(memory);
            throw;
        }
    }

    std::unique_ptr<G, Free> m_block;
};

using SymbolBlock = OutOfLine<SymbolGeometry>;

using Geometry = std::variant<LineGeometry, OutOfLine<TextGeometry>, BoxGeometry, ArcGeometry,
                              OutOfLine<PointListGeometry>, OutOfLine<BitmapGeometry>,
                              OutOfLine<MetafileGeometry>, SymbolBlock>;

// Whether a Geometry holds blocks of kind G as OutOfLine<G>.
template <class G>
inline constexpr bool kHeldOutOfLine =
    !std::is_same_v<G, LineGeometry> && !std::is_same_v<G, BoxGeometry> && !std::is_same_v<G, ArcGeometry>;

// The text of a fixed NUL-terminated field, up to its first NUL.
std::string FixedTextString(const FixedText128& field);
// Stores text into a fixed field; false (field unchanged) when it does not fit with its NUL.
bool SetFixedText(FixedText128& field, std::string_view text);

} // namespace quillet::model
