#pragma once
// The drawing file: the 17768-byte document record followed by the object list, front-most
// first, each object as its header, its payload and (for a Symbol) its children.
//
// Reading is all or nothing: a damaged file is refused with the offset of the fault and the
// document is left exactly as it was. Writing goes to memory and cannot fail; the caller stores
// the bytes and clears modified once they have landed.

#include "model/ByteReader.h"
#include "model/ByteSource.h"
#include "model/ByteWriter.h"
#include "model/ObjectList.h"
#include "model/ReadError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillet::model {

class DrawingDocument;

// Symbols nested deeper than this are refused, so a hostile file cannot exhaust the stack.
inline constexpr int kMaxSymbolDepth = 64;

// The first word of a library file; a drawing file starts with 0.
inline constexpr std::uint16_t kLibraryFormatTag = 17393;

// The first word of a file, which tells a drawing (0) from a library (kLibraryFormatTag); nothing,
// with why set, when the source is shorter than a word or cannot be read.
std::optional<std::uint16_t> ReadFirstWord(ByteSource& source, std::string& why);

void WriteDrawing(ByteWriter& out, const DrawingDocument& document);
// Reads a record and its objects into the document, then prepares it: selection and modified
// cleared, ruler-mark count reset, top-level objects unselected, styles rebuilt.
ReadStatus ReadDrawing(ByteReader& in, DrawingDocument& document);
// After a drawing was read from the whole of a file: "byte X: N bytes after the last record are
// ignored", for the bytes the format does not reach (the stored next words end the objects).
std::string TrailingBytesNote(const ByteReader& in);

void WriteObjectList(ByteWriter& out, const ObjectList& list);
// Reads a list that the stored next words delimit. depth counts the symbols around it.
Expected<ObjectList> ReadObjectList(ByteReader& in, int depth = 0);

// The record alone, field by field (used by the drawing and library files).
void WriteDocumentRecord(ByteWriter& out, const DrawingDocument& document);
// Reads the record over the document's fields; the object list is not touched.
ReadStatus ReadDocumentRecord(ByteReader& in, DrawingDocument& document);

} // namespace quillet::model
