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
    WriteFixed(out, e.faceName);
    out.u16(e.pitchAndFamily);
    out.u16(e.charSet);
    out.u16(e.pointSize);
    out.u16(e.styleBits);
    out.u16(e.useCount);
}

void WriteBrushEntry(ByteWriter& out, const BrushEntry& e) {
    out.u16s(std::array<std::uint16_t, 5>{Pair(e.inUse, e.red), Pair(e.green, e.blue), e.hatch, e.transparent,
                                          e.useCount});
}

void WritePenEntry(ByteWriter& out, const PenEntry& e) {
    out.u16s(std::array<std::uint16_t, 5>{Pair(e.inUse, e.red), Pair(e.green, e.blue), e.dash, e.width,
                                          e.useCount});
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
