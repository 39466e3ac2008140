#include "model/StyleEntryCodec.h"

#include "model/GeometryCodec.h"

#include <span>

namespace quillet::model {

void WriteFontEntry(ByteWriter& out, const FontEntry& e) {
    WriteFixed(out, e.faceName);
    out.u16(e.pitchAndFamily);
    out.u16(e.charSet);
    out.u16(e.pointSize);
    out.u16(e.styleBits);
    out.u16(e.useCount);
}

void WriteBrushEntry(ByteWriter& out, const BrushEntry& e) {
    out.u8(e.inUse);
    out.u8(e.red);
    out.u8(e.green);
    out.u8(e.blue);
    out.u16(e.hatch);
    out.u16(e.transparent);
    out.u16(e.useCount);
}

void WritePenEntry(ByteWriter& out, const PenEntry& e) {
    out.u8(e.inUse);
    out.u8(e.red);
    out.u8(e.green);
    out.u8(e.blue);
    out.u16(e.dash);
    out.u16(e.width);
    out.u16(e.useCount);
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
