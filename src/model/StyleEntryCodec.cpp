#include "model/StyleEntryCodec.h"

#include "model/GeometryCodec.h"

#include <span>

namespace quillet::model {

namespace {

// Two bytes as the little-endian word they make.
std::uint16_t Pair(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint16_t>(low | (high << 8));
}

} // namespace

void WriteFontEntry(ByteWriter& out, const FontEntry& e) {
    FieldCursor c = out.extend(kFontEntrySize);
    c.bytes(std::span(reinterpret_cast<const std::uint8_t*>(e.faceName.data()), e.faceName.size()));
    c.u16(e.pitchAndFamily);
    c.u16(e.charSet);
    c.u16(e.pointSize);
    c.u16(e.styleBits);
    c.u16(e.useCount);
}

void WriteBrushEntry(ByteWriter& out, const BrushEntry& e) {
    FieldCursor c = out.extend(kBrushEntrySize);
    c.u16(Pair(e.inUse, e.red));
    c.u16(Pair(e.green, e.blue));
    c.u16(e.hatch);
    c.u16(e.transparent);
    c.u16(e.useCount);
}

void WritePenEntry(ByteWriter& out, const PenEntry& e) {
    FieldCursor c = out.extend(kPenEntrySize);
    c.u16(Pair(e.inUse, e.red));
    c.u16(Pair(e.green, e.blue));
    c.u16(e.dash);
    c.u16(e.width);
    c.u16(e.useCount);
}

FontEntry ReadFontEntry(ByteReader& in) {
    FontEntry e;
    ReadFixed(in, e.faceName, "a font entry");
    e.pitchAndFamily = in.u16("a font entry");
    e.charSet = in.u16("a font entry");
    e.pointSize = in.u16("a font entry");
    e.styleBits = in.u16("a font entry");
    e.useCount = in.u16("a font entry");
    return e;
}

BrushEntry ReadBrushEntry(ByteReader& in) {
    BrushEntry e;
    if (const std::uint8_t* p = in.atHand(kBrushEntrySize)) {
        e.inUse = p[0];
        e.red = p[1];
        e.green = p[2];
        e.blue = p[3];
        e.hatch = LittleEndian16(p + 4);
        e.transparent = LittleEndian16(p + 6);
        e.useCount = LittleEndian16(p + 8);
        return e;
    }
    e.inUse = in.u8("a brush entry");
    e.red = in.u8("a brush entry");
    e.green = in.u8("a brush entry");
    e.blue = in.u8("a brush entry");
    e.hatch = in.u16("a brush entry");
    e.transparent = in.u16("a brush entry");
    e.useCount = in.u16("a brush entry");
    return e;
}

PenEntry ReadPenEntry(ByteReader& in) {
    PenEntry e;
    if (const std::uint8_t* p = in.atHand(kPenEntrySize)) {
        e.inUse = p[0];
        e.red = p[1];
        e.green = p[2];
        e.blue = p[3];
        e.dash = LittleEndian16(p + 4);
        e.width = LittleEndian16(p + 6);
        e.useCount = LittleEndian16(p + 8);
        return e;
    }
    e.inUse = in.u8("a pen entry");
    e.red = in.u8("a pen entry");
    e.green = in.u8("a pen entry");
    e.blue = in.u8("a pen entry");
    e.dash = in.u16("a pen entry");
    e.width = in.u16("a pen entry");
    e.useCount = in.u16("a pen entry");
    return e;
}

} // namespace quillet::model
