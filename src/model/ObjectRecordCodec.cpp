/*
 * Converts objects to and from the bytes of their records: a header of ten 16-bit words, then a
 * payload whose layout depends on the kind of geometry. For writing, PayloadSizeOf gives the room
 * to take and PutPayloadOf fills it, so the two must agree byte for byte for each kind. For
 * reading, ResetFromHeader must come first, since it picks the geometry alternative that
 * ReadPayload then fills. A symbol's children are neither written nor read here; only the word
 * that stands for them is.
 */
#include "model/ObjectRecordCodec.h"

#include "model/GeometryCodec.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <new>
#include <span>
#include <string>

namespace quillet::model {

namespace {

// The stored bytes of a bitmap: as many as its description gives, whatever the bits in memory.
std::size_t BitmapPayloadSize(const BitmapGeometry& g) {
    return 24 + g.bitmap.bitByteCount();
}

FieldCursor PutBitmap(FieldCursor out, const BitmapGeometry& g, Rect box) {
    PutRect(out, box);
    out.u16(g.bitmapWord);
    const DeviceBitmap& b = g.bitmap;
    out.i16(b.type);
    out.i16(b.width);
    out.i16(b.height);
    out.i16(b.widthBytes);
    out.u8(b.planes);
    out.u8(b.bitsPerPixel);
    out.u32(b.bitsPointer);
    // The description decides how many bytes follow; keep the two consistent even if the
    // bits in memory were cut short or overlong (the bytes missing stay zeros).
    const std::size_t count = b.bitByteCount();
    // If the description gives 100 bytes and 60 are in memory, 60 are copied and 40 skipped; if
    // 120 are in memory, the last 20 are dropped. Either way the length matches BitmapPayloadSize.
    const std::size_t have = std::min(count, b.bits.size());
    out.bytes(std::span(b.bits.data(), have));
    out.skip(count - have);
    return out;
}

// Reads a record part of size fixed bytes with decode(reader): from the bytes at once when the
// input holds them all, else field by field from in, which then records where and in what it
// ends. Returns in.ok().
template <class Decode>
bool ReadFixedPart(ByteReader& in, std::size_t size, std::string_view what, Decode decode) {
    // decode is called with a FieldReader here and with the ByteReader below, which is why the
    // callbacks take their reader as auto&.
    if (const std::uint8_t* p = in.takeIfThere(size, what)) {
        FieldReader fields(p);
        decode(fields);
        return true;
    }
    decode(in);
    return in.ok();
}

// Reads a geometry's box and the count of what follows it (a text's characters, a point list's
// points); a count above most fails the read at the count.
std::uint16_t ReadBoxAndCount(ByteReader& in, Rect& box, std::string_view what, std::string_view counted,
                              std::string_view unit, std::size_t most) {
    std::uint16_t n = 0;
    // The count follows the 8 bytes of the box. Its place is worked out now because reading moves
    // the position on.
    const std::size_t countAt = in.position() + 8;
    const bool read = ReadFixedPart(in, 10, what, [&](auto& r) {
        box = ReadRect(r, what);
        n = r.u16(what);
    });
    // The limit is tested only after a complete read, so a failure from short input keeps its own
    // message and position.
    if (read && n > most) {
        in.failAt(countAt, std::string(counted) + " of " + std::to_string(n) + " " + std::string(unit) +
                               " (at most " + std::to_string(most) + " fit in its block)");
    }
    return n;
}

// Box, one word, then the description: four words, two single bytes and a 32-bit value make 14,
// for 24 in all. BitmapPayloadSize counts the same 24.
constexpr std::size_t kBitmapFixedSize = 8 + 2 + 14;
// Box, one word, four words of picture fields and the 32-bit byte count, 22 in all, as
// PayloadSizeOf counts for a metafile.
constexpr std::size_t kMetafileFixedSize = 8 + 2 + 8 + 4;

bool ReadBitmap(ByteReader& in, BitmapGeometry& g) {
    DeviceBitmap& b = g.bitmap;
    // The description starts after the box (8 bytes) and bitmapWord (2), and a bad size is
    // reported at that place.
    const std::size_t descriptionAt = in.position() + 10;
    const bool read = ReadFixedPart(in, kBitmapFixedSize, "a bitmap geometry", [&](auto& r) {
        g.box = ReadRect(r, "a bitmap geometry");
        g.bitmapWord = r.u16("a bitmap geometry");
        b.type = r.i16("a bitmap description");
        b.width = r.i16("a bitmap description");
        b.height = r.i16("a bitmap description");
        b.widthBytes = r.i16("a bitmap description");
        b.planes = r.u8("a bitmap description");
        b.bitsPerPixel = r.u8("a bitmap description");
        b.bitsPointer = r.u32("a bitmap description");
    });
    if (!read) {
        return false;
    }
    // Negative sizes are refused before bitByteCount is used as a length to read. Zero is
    // accepted.
    if (b.height < 0 || b.widthBytes < 0) {
        in.failAt(descriptionAt, "a bitmap description gives a negative size (height " +
                                     std::to_string(b.height) + ", bytes per line " +
                                     std::to_string(b.widthBytes) + ")");
        return false;
    }
    in.bytes(b.bitByteCount(), b.bits, "the bits of a bitmap");
    return in.ok();
}

FieldCursor PutMetafile(FieldCursor out, const MetafileGeometry& g, Rect box) {
    PutRect(out, box);
    out.u16(g.pictureWord);
    const MetafilePicture& p = g.picture;
    out.i16(p.mappingMode);
    out.i16(p.xExt);
    out.i16(p.yExt);
    out.u16(p.metafileWord);
    out.u32(static_cast<std::uint32_t>(p.bits.size()));
    out.bytes(p.bits);
    return out;
}

bool ReadMetafile(ByteReader& in, MetafileGeometry& g) {
    MetafilePicture& p = g.picture;
    // The count is not kept in the geometry; PutMetafile derives it again from the size of p.bits.
    std::uint32_t count = 0;
    ReadFixedPart(in, kMetafileFixedSize, "a metafile geometry", [&](auto& r) {
        g.box = ReadRect(r, "a metafile geometry");
        g.pictureWord = r.u16("a metafile geometry");
        p.mappingMode = r.i16("a metafile picture");
        p.xExt = r.i16("a metafile picture");
        p.yExt = r.i16("a metafile picture");
        p.metafileWord = r.u16("a metafile picture");
        count = r.u32("the byte count of a metafile");
    });
    in.bytes(count, p.bits, "the bits of a metafile");
    return in.ok();
}

FieldCursor PutSymbol(FieldCursor out, const SymbolGeometry& g, Rect box) {
    PutRect(out, box);
    PutRect(out, g.layoutBox);
    PutRect(out, g.naturalBox);
    out.u16(g.linked);
    out.bytes(g.reserved);
    PutFixed(out, g.libraryPath);
    PutFixed(out, g.symbolNumber);
    out.u16(g.orientation);
    // With no children the word is stored as 0 whatever childrenWord holds, so a word left from an
    // earlier read cannot announce children that are gone.
    out.u16(g.children.empty() ? 0 : NonZeroHandle(g.childrenWord, 0));
    return out;
}

bool ReadSymbol(ByteReader& in, SymbolGeometry& g) {
    // The whole block is taken at once, so input that is too short fails here under one name and
    // the field reads below pass empty names. Their order must match PutSymbol.
    const std::uint8_t* p = in.take(kSymbolGeometrySize, "a symbol geometry");
    if (!p) {
        return false;
    }
    FieldReader r(p);
    g.box = ReadRect(r, "");
    g.layoutBox = ReadRect(r, "");
    g.naturalBox = ReadRect(r, "");
    g.linked = r.u16("");
    r.bytes(g.reserved, "");
    r.bytes(std::span(reinterpret_cast<std::uint8_t*>(g.libraryPath.data()), g.libraryPath.size()), "");
    r.bytes(std::span(reinterpret_cast<std::uint8_t*>(g.symbolNumber.data()), g.symbolNumber.size()), "");
    g.orientation = r.u16("");
    g.childrenWord = r.u16("");
    return true;
}

// n characters and the terminating zero byte, straight into the text (n + 1 bytes are known to be
// there).
void ReadText(ByteReader& in, std::uint16_t n, std::string& text) {
    const std::size_t at = in.position();
    // For n = 5 this takes 6 bytes and the text receives 5. The last byte is passed over without
    // being compared with zero.
    const std::uint8_t* p = in.take(std::size_t{n} + 1, "the characters of a text");
    if (!p) {
        text.clear();
        return;
    }
    try {
        text.assign(reinterpret_cast<const char*>(p), n);
    } catch (const std::bad_alloc&) {
        text.clear();
        in.failAt(at, "there is not enough memory for the characters of a text (" + std::to_string(n) +
                          " bytes)");
    }
}

} // namespace

namespace {

// Points lie in memory as a point list stores them (x, then y, each a little-endian word).
constexpr bool kPointsAsStored = std::endian::native == std::endian::little && sizeof(Point) == 4 &&
                                 offsetof(Point, x) == 0 && offsetof(Point, y) == 2;

FieldCursor PutHeader(FieldCursor c, const DrawObject& o, const StoredHandleWords& words) {
    c.u16(static_cast<std::uint16_t>(o.type));
    c.u16(o.fill);
    c.u16(o.lineEndings);
    c.u16(o.pen);
    c.u16(o.reserved);
    c.u16(o.group);
    c.u16(o.selected);
    // The last three words come from the caller and not from the object, because they depend on
    // where the record stands among the others.
    c.u16(words.geometry);
    c.u16(words.next);
    c.u16(words.prev);
    return c;
}

// Each kind's payload, every coordinate shifted by (-dx, -dy), and its size.
FieldCursor PutPayloadOf(FieldCursor c, const LineGeometry& g, std::int16_t dx, std::int16_t dy) {
    // The two points travel as one rectangle, p1 as left and top, p2 as right and bottom. They are
    // not normalised, so a line running from right to left keeps its direction.
    PutRect(c, Shifted(Rect{g.p1.x, g.p1.y, g.p2.x, g.p2.y}, dx, dy));
    return c;
}
FieldCursor PutPayloadOf(FieldCursor c, const BoxGeometry& g, std::int16_t dx, std::int16_t dy) {
    PutRect(c, Shifted(g.box, dx, dy));
    return c;
}
FieldCursor PutPayloadOf(FieldCursor c, const TextGeometry& g, std::int16_t dx, std::int16_t dy) {
    PutRect(c, Shifted(g.box, dx, dy));
    c.u16(static_cast<std::uint16_t>(g.text.size()));
    c.bytes(std::span(reinterpret_cast<const std::uint8_t*>(g.text.data()), g.text.size()));
    // The terminating zero is written but not included in the count before it.
    c.u8(0);
    return c;
}
FieldCursor PutPayloadOf(FieldCursor c, const ArcGeometry& g, std::int16_t dx, std::int16_t dy) {
    PutRect(c, Shifted(g.box, dx, dy));
    PutPoint(c, Shifted(g.start, dx, dy));
    PutPoint(c, Shifted(g.end, dx, dy));
    return c;
}
FieldCursor PutPayloadOf(FieldCursor c, const PointListGeometry& g, std::int16_t dx, std::int16_t dy) {
    PutRect(c, Shifted(g.box, dx, dy));
    c.u16(static_cast<std::uint16_t>(g.points.size()));
    // The points can be copied as one block only when they need no shift and memory has the stored
    // layout. Both branches write 4 bytes a point, so the size is the same.
    if (dx == 0 && dy == 0 && kPointsAsStored) {
        c.bytes(std::span(reinterpret_cast<const std::uint8_t*>(g.points.data()), 4 * g.points.size()));
    } else {
        for (const Point p : g.points) {
            PutPoint(c, Shifted(p, dx, dy));
        }
    }
    return c;
}
FieldCursor PutPayloadOf(FieldCursor c, const BitmapGeometry& g, std::int16_t dx, std::int16_t dy) {
    return PutBitmap(c, g, Shifted(g.box, dx, dy));
}
FieldCursor PutPayloadOf(FieldCursor c, const MetafileGeometry& g, std::int16_t dx, std::int16_t dy) {
    return PutMetafile(c, g, Shifted(g.box, dx, dy));
}
FieldCursor PutPayloadOf(FieldCursor c, const SymbolGeometry& g, std::int16_t dx, std::int16_t dy) {
    // Only the box is shifted; layoutBox and naturalBox are written as they are.
    return PutSymbol(c, g, Shifted(g.box, dx, dy));
}

std::size_t PayloadSizeOf(const LineGeometry&) {
    return 8;
}
std::size_t PayloadSizeOf(const BoxGeometry&) {
    return 8;
}
std::size_t PayloadSizeOf(const TextGeometry& g) {
    // Box, count, characters and the terminating zero: "abc" takes 8 + 2 + 3 + 1 = 14 bytes.
    return 8 + 2 + g.text.size() + 1;
}
std::size_t PayloadSizeOf(const ArcGeometry&) {
    return 16;
}
std::size_t PayloadSizeOf(const PointListGeometry& g) {
    // Box, count and 4 bytes a point: 3 points take 22 bytes.
    return 8 + 2 + 4 * std::size_t{g.points.size()};
}
std::size_t PayloadSizeOf(const BitmapGeometry& g) {
    return BitmapPayloadSize(g);
}
std::size_t PayloadSizeOf(const MetafileGeometry& g) {
    return 8 + 2 + 8 + 4 + g.picture.bits.size();
}
std::size_t PayloadSizeOf(const SymbolGeometry&) {
    return kSymbolGeometrySize;
}

} // namespace

FieldCursor WriteRecord(RecordRun& out, const DrawObject& object, const StoredHandleWords& words,
                        std::int16_t dx, std::int16_t dy, std::size_t tail) {
    // One visit sizes the record, takes its room and stores it.
    return VisitGeometry(object, [&](const auto& g) {
        // The tail bytes are taken together with the record but not filled here. The cursor
        // returned stands just behind the payload, where the caller can write them.
        const FieldCursor room = out.take(kObjectHeaderSize + PayloadSizeOf(g) + tail);
        // When no room was given, the empty cursor goes back to the caller, who must test it
        // before writing on.
        return room ? PutPayloadOf(PutHeader(room, object, words), g, dx, dy) : room;
    });
}

namespace {

// The alternative of Geometry that an object of the type holds.
std::size_t GeometryKindOf(ObjectType type) {
    switch (type) {
    case ObjectType::Line:
        return 0;
    case ObjectType::Text:
        return 1;
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
        return 2;
    case ObjectType::Arc:
    case ObjectType::Pie:
        return 3;
    case ObjectType::Polygon:
    case ObjectType::Segment:
    case ObjectType::Bezier:
    case ObjectType::OpenCurve:
    case ObjectType::ClosedCurve:
        return 4;
    case ObjectType::Bitmap:
        return 5;
    case ObjectType::Metafile:
        return 6;
    case ObjectType::Symbol:
        return 7;
    }
    return std::variant_npos;
}
// Reordering the variant would make objects keep a block of the wrong kind; this stops the build
// if either of these two positions changes.
static_assert(std::is_same_v<std::variant_alternative_t<4, Geometry>, OutOfLine<PointListGeometry>> &&
              std::is_same_v<std::variant_alternative_t<7, Geometry>, SymbolBlock>);

// The geometry emptied in place, as a new object's is (every field of the block anew, whatever
// it keeps besides its points, characters, bits or children), in the block it already has,
// keeping the storage of those.
void EmptyGeometry(DrawObject& object) {
    VisitGeometry(object, [](auto& g) {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, PointListGeometry>) {
            // The array is moved out before the block is reset, as the reset would otherwise
            // release its storage. It is then emptied and put back, so reading the next record
            // into this object can reuse the room. The text, bitmap and metafile branches do the
            // same.
            PointArray points = std::move(g.points);
            g = {};
            points.clear();
            g.points = std::move(points);
        } else if constexpr (std::is_same_v<G, TextGeometry>) {
            std::string text = std::move(g.text);
            g = {};
            text.clear();
            g.text = std::move(text);
        } else if constexpr (std::is_same_v<G, BitmapGeometry>) {
            std::vector<std::uint8_t> bits = std::move(g.bitmap.bits);
            g = {};
            bits.clear();
            g.bitmap.bits = std::move(bits);
        } else if constexpr (std::is_same_v<G, MetafileGeometry>) {
            std::vector<std::uint8_t> bits = std::move(g.picture.bits);
            g = {};
            bits.clear();
            g.picture.bits = std::move(bits);
        } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
            // Field by field: a new block would make its list of children anew, storage and all.
            g.box = {};
            g.layoutBox = {};
            g.naturalBox = {};
            g.linked = 0;
            g.reserved = {};
            g.libraryPath = {};
            g.symbolNumber = {};
            g.orientation = 0;
            g.childrenWord = 0;
            // This frees the children but keeps the list's array for the next ones.
            g.children.clear();
        } else {
            g = G{};
        }
    });
}

} // namespace

bool ResetFromHeader(DrawObject& object, const RawHeader& h) {
    // The type word is checked before anything changes, so an unknown type leaves the object as it
    // was.
    const auto type = ObjectTypeFromWord(h.type);
    if (!type) {
        return false;
    }
    // An object whose geometry is of the kind the type holds keeps its block; another gets a
    // new object's geometry.
    if (object.geometry.index() == GeometryKindOf(*type)) {
        EmptyGeometry(object);
    } else {
        object.geometry = EmptyGeometryFor(*type);
    }
    // The type is set only after the geometry is in place. If EmptyGeometryFor throws, the object
    // still has its old type with the geometry that fits it.
    object.type = *type;
    object.fill = h.fill;
    object.lineEndings = h.lineEndings;
    object.pen = h.pen;
    object.reserved = h.reserved;
    object.group = h.group;
    object.selected = h.selected;
    object.handles = h.handles;
    return true;
}

// Writes the payload alone, without header or tail, growing the output by exactly the bytes that
// PutPayloadOf fills.
void WritePayload(ByteWriter& out, const DrawObject& object, std::int16_t dx, std::int16_t dy) {
    VisitGeometry(object, [&](const auto& g) { PutPayloadOf(out.extend(PayloadSizeOf(g)), g, dx, dy); });
}

bool ReadPayload(ByteReader& in, DrawObject& object, ObjectArena* arena) {
    // The layout to read follows from the alternative the object already holds, not from
    // object.type, so the two must agree on entry.
    return VisitGeometry(object, [&](auto& g) -> bool {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, LineGeometry>) {
            return ReadFixedPart(in, 8, "a line geometry", [&](auto& r) {
                g.p1 = ReadPoint(r, "a line geometry");
                g.p2 = ReadPoint(r, "a line geometry");
            });
        } else if constexpr (std::is_same_v<G, BoxGeometry>) {
            return ReadFixedPart(in, 8, "a box geometry",
                                 [&](auto& r) { g.box = ReadRect(r, "a box geometry"); });
        } else if constexpr (std::is_same_v<G, TextGeometry>) {
            const std::uint16_t n =
                ReadBoxAndCount(in, g.box, "a text geometry", "a text", "characters", kMaxTextLength);
            // ReadText relies on the characters and their closing zero being present, so both are
            // asked for first.
            if (in.require(std::size_t{n} + 1, "the characters of a text")) {
                ReadText(in, n, g.text);
            }
        } else if constexpr (std::is_same_v<G, ArcGeometry>) {
            return ReadFixedPart(in, 16, "an arc geometry", [&](auto& r) {
                g.box = ReadRect(r, "an arc geometry");
                g.start = ReadPoint(r, "an arc geometry");
                g.end = ReadPoint(r, "an arc geometry");
            });
        } else if constexpr (std::is_same_v<G, PointListGeometry>) {
            const std::uint16_t n =
                ReadBoxAndCount(in, g.box, "a point list geometry", "a point list", "points", kMaxPointCount);
            // The points are sized only once their bytes are known to be there, so a count larger
            // than the input does not cause an allocation.
            if (const std::uint8_t* at = in.take(4 * std::size_t{n}, "the points of a point list")) {
                g.points.resize(n, arena);
                for (Point& p : g.points) {
                    // Each word is joined low byte first and then read as signed: the bytes FE FF
                    // give 0xFFFE, which is -2.
                    p = {static_cast<std::int16_t>(LittleEndian16(at)),
                         static_cast<std::int16_t>(LittleEndian16(at + 2))};
                    at += 4;
                }
            }
        } else if constexpr (std::is_same_v<G, BitmapGeometry>) {
            return ReadBitmap(in, g);
        } else if constexpr (std::is_same_v<G, MetafileGeometry>) {
            return ReadMetafile(in, g);
        } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
            // childrenWord is all that is learnt about the children here; reading their records is
            // left to the caller.
            return ReadSymbol(in, g);
        }
        // Texts and point lists end here, so a count over the limit or missing bytes are reported
        // through the reader's state.
        return in.ok();
    });
}

} // namespace quillet::model
