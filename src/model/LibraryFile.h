#pragma once
// The library file: the word 17393, the 268-byte library header, the dependent records, then per
// symbol its 16-byte entry, its description with its length, its dependent indexes and its
// drawing as a drawing record. The stored next word of an entry tells whether another follows.
//
// Reading is all or nothing: a damaged library is refused with the offset and the reason, and no
// library is made from it. Writing goes to memory and cannot fail; the caller stores the bytes
// and then marks the library saved (MarkLibrarySaved).

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/Expected.h"
#include "model/ReadError.h"

#include <memory>

namespace quillet::model {

class LibraryDocument;
class SharedStyles;

void WriteLibrary(ByteWriter& out, const LibraryDocument& library);
// Reads a whole library from the start of the input, its first word included. The symbol
// drawings are read as drawings are (selection and modified cleared, styles rebuilt); the first
// symbol is the current one and the library is unchanged.
Expected<std::unique_ptr<LibraryDocument>> ReadLibrary(ByteReader& in, SharedStyles& shared);

} // namespace quillet::model
