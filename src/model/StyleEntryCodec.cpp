#include "model/StyleEntryCodec.h"

#include "model/GeometryCodec.h"

#include <span>

namespace quillet::model {

namespace {

// Two bytes as the little-endian word they make.
std::uint16_t Pair(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint16_t>(low | (high << 8));
}

// A brush or pen entry: in use, red, green, blue, its two words (first, second) and its use count.
template <class Entry, auto first, auto second>
Entry ReadColourEntry(ByteReader& in, std::size_t size, std::string_view what) {
    Entry e;
    const std::uint8_t* p = in.take(size, what);
    if (!p) {
        return e;
    }
    e.inUse = p[0];
    e.red = p[1];
    e.green = p[2];
    e.blue = p[3];
    e.*first = LittleEndian16(p + 4);
    e.*second = LittleEndian16(p + 6);
    e.useCount = LittleEndian16(p + 8);
    return e;
}

} // namespace

FieldCursor PutFontEntry(FieldCursor c, const FontEntry& e) {
    c.bytes(std::span(reinterpret_cast<const std::uint8_t*>(e.faceName.data()), e.faceName.size()));
    c.u16(e.pitchAndFamily);
    c.u16(e.charSet);
    c.u16(e.pointSize);
    c.u16(e.styleBits);
    c.u16(e.useCount);
    return c;
}

FieldCursor PutBrushEntry(FieldCursor c, const BrushEntry& e) {
    c.u16(Pair(e.inUse, e.red));
    c.u16(Pair(e.green, e.blue));
    c.u16(e.hatch);
    c.u16(e.transparent);
    c.u16(e.useCount);
    return c;
}

FieldCursor PutPenEntry(FieldCursor c, const PenEntry& e) {
    c.u16(Pair(e.inUse, e.red));
    c.u16(Pair(e.green, e.blue));
    c.u16(e.dash);
    c.u16(e.width);
    c.u16(e.useCount);
    return c;
}

void WriteFontEntry(ByteWriter& out, const FontEntry& e) {
    PutFontEntry(out.extend(kFontEntrySize), e);
}

void WriteBrushEntry(ByteWriter& out, const BrushEntry& e) {
    PutBrushEntry(out.extend(kBrushEntrySize), e);
}

void WritePenEntry(ByteWriter& out, const PenEntry& e) {
    PutPenEntry(out.extend(kPenEntrySize), e);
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
    return ReadColourEntry<BrushEntry, &BrushEntry::hatch, &BrushEntry::transparent>(in, kBrushEntrySize,
                                                                                     "a brush entry");
}

PenEntry ReadPenEntry(ByteReader& in) {
    return ReadColourEntry<PenEntry, &PenEntry::dash, &PenEntry::width>(in, kPenEntrySize, "a pen entry");
}

} // namespace quillet::model
