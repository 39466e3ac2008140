/*
 * Converts font, brush and pen entries to fixed-size byte records and back. Each Write function
 * extends the output by one record and has the matching Put function fill it, so a Put must store
 * exactly that size. The Read functions get their bytes from a reader that may run short, while
 * the At functions rely on the caller for a whole record.
 */
#include "model/StyleEntryCodec.h"

#include "model/GeometryCodec.h"

#include <span>

namespace quillet::model {

namespace {

// Two bytes as the little-endian word they make.
std::uint16_t Pair(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::uint16_t>(low | (high << 8));
}

// A brush or pen entry at p: in use, red, green, blue, its two words (first, second) and its use
// count.
template <class Entry, auto first, auto second> Entry ColourEntryAt(const std::uint8_t* p) {
    Entry e;
    e.inUse = p[0];
    e.red = p[1];
    e.green = p[2];
    e.blue = p[3];
    // The four single bytes take offsets 0 to 3, so the words lie at 4, 6 and 8 and the entry ends
    // at 10.
    e.*first = LittleEndian16(p + 4);
    e.*second = LittleEndian16(p + 6);
    e.useCount = LittleEndian16(p + 8);
    return e;
}

// One field order serves both the unchecked FieldReader and the ByteReader; it must stay the order
// PutFontEntry stores.
template <class In> FontEntry DecodeFontEntry(In& in) {
    FontEntry e;
    in.bytes(std::span(reinterpret_cast<std::uint8_t*>(e.faceName.data()), e.faceName.size()),
             "a font entry");
    e.pitchAndFamily = in.u16("a font entry");
    e.charSet = in.u16("a font entry");
    e.pointSize = in.u16("a font entry");
    e.styleBits = in.u16("a font entry");
    e.useCount = in.u16("a font entry");
    return e;
}

} // namespace

FieldCursor PutFontEntry(FieldCursor c, const FontEntry& e) {
    // The 32 name bytes and five two-byte words make up the 42 of kFontEntrySize.
    c.bytes(std::span(reinterpret_cast<const std::uint8_t*>(e.faceName.data()), e.faceName.size()));
    c.u16(e.pitchAndFamily);
    c.u16(e.charSet);
    c.u16(e.pointSize);
    c.u16(e.styleBits);
    c.u16(e.useCount);
    return c;
}

FieldCursor PutBrushEntry(FieldCursor c, const BrushEntry& e) {
    // In use 1 and red 0x80 make the word 0x8001, stored as 01 80, which is the byte order
    // ColourEntryAt reads.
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

FontEntry FontEntryAt(const std::uint8_t* p) {
    FieldReader fields(p);
    return DecodeFontEntry(fields);
}

BrushEntry BrushEntryAt(const std::uint8_t* p) {
    // The layout is shared with pens; only the members that receive the two middle words differ.
    return ColourEntryAt<BrushEntry, &BrushEntry::hatch, &BrushEntry::transparent>(p);
}

PenEntry PenEntryAt(const std::uint8_t* p) {
    return ColourEntryAt<PenEntry, &PenEntry::dash, &PenEntry::width>(p);
}

// A short entry is read field by field, so that the failure names the field it ends in.
FontEntry ReadFontEntry(ByteReader& in) {
    if (const std::uint8_t* p = in.takeIfThere(kFontEntrySize, "a font entry")) {
        return FontEntryAt(p);
    }
    return DecodeFontEntry(in);
}

BrushEntry ReadBrushEntry(ByteReader& in) {
    const std::uint8_t* p = in.take(kBrushEntrySize, "a brush entry");
    // When the bytes are not there the result is a default entry, whose inUse of 0 marks it free.
    return p ? BrushEntryAt(p) : BrushEntry{};
}

PenEntry ReadPenEntry(ByteReader& in) {
    const std::uint8_t* p = in.take(kPenEntrySize, "a pen entry");
    return p ? PenEntryAt(p) : PenEntry{};
}

} // namespace quillet::model
