#pragma once
// The byte layouts of the font (42 bytes), brush (10) and pen (10) entries, shared by the
// document record and the object stream.

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/StyleEntries.h"

namespace quillet::model {

inline constexpr std::size_t kFontEntrySize = 42;
inline constexpr std::size_t kBrushEntrySize = 10;
inline constexpr std::size_t kPenEntrySize = 10;

void WriteFontEntry(ByteWriter& out, const FontEntry& entry);
void WriteBrushEntry(ByteWriter& out, const BrushEntry& entry);
void WritePenEntry(ByteWriter& out, const PenEntry& entry);
// The same entries stored through a cursor with room for them; each returns the cursor past it.
FieldCursor PutFontEntry(FieldCursor out, const FontEntry& entry);
FieldCursor PutBrushEntry(FieldCursor out, const BrushEntry& entry);
FieldCursor PutPenEntry(FieldCursor out, const PenEntry& entry);

FontEntry ReadFontEntry(ByteReader& in);
BrushEntry ReadBrushEntry(ByteReader& in);
PenEntry ReadPenEntry(ByteReader& in);

// The entries stored at p, whose kFontEntrySize, kBrushEntrySize or kPenEntrySize bytes are there.
FontEntry FontEntryAt(const std::uint8_t* p);
BrushEntry BrushEntryAt(const std::uint8_t* p);
PenEntry PenEntryAt(const std::uint8_t* p);

} // namespace quillet::model
