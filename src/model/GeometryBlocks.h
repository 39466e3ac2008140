#pragma once
// The typed geometry of each object kind. Coordinates are LogicalUnits; a Symbol's children are
// relative to the top-left corner of its box.

#include "model/Geometry.h"
#include "model/ObjectList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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
    Rect box;
    std::string text; // Windows-1252 bytes; a line break is CR LF; at most kMaxTextLength bytes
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
    std::vector<Point> points;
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
    mutable std::shared_ptr<const void> decodedCache;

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

// A geometry held out of line. Symbols, bitmaps and metafiles are rare and their blocks are
// large; holding them apart keeps every other object small, so that walks over many objects
// read fewer bytes.
template <class G> class OutOfLine {
public:
    OutOfLine() : m_block(std::make_unique<G>()) {}
    // Not explicit: a Geometry is made from a block's value as from any other alternative's.
    OutOfLine(G&& geometry) : m_block(std::make_unique<G>(std::move(geometry))) {}
    G& operator*() { return *m_block; }
    const G& operator*() const { return *m_block; }

private:
    std::unique_ptr<G> m_block;
};

using SymbolBlock = OutOfLine<SymbolGeometry>;
using BitmapBlock = OutOfLine<BitmapGeometry>;
using MetafileBlock = OutOfLine<MetafileGeometry>;

using Geometry = std::variant<LineGeometry, TextGeometry, BoxGeometry, ArcGeometry, PointListGeometry,
                              BitmapBlock, MetafileBlock, SymbolBlock>;

// The text of a fixed NUL-terminated field, up to its first NUL.
std::string FixedTextString(const FixedText128& field);
// Stores text into a fixed field; false (field unchanged) when it does not fit with its NUL.
bool SetFixedText(FixedText128& field, std::string_view text);

} // namespace quillet::model
