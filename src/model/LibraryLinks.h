#pragma once
// The link bookkeeping of libraries in the model: document names compared as the links compare
// them, the number a symbol object names, the dependent records a library keeps of the documents
// that use its symbols, and the library names that placed symbols carry.

#include "model/GeometryBlocks.h"

#include <cstdint>
#include <string_view>

namespace quillet::model {

class DrawingDocument;
class LibraryDocument;
struct SymbolEntry;
struct SymbolGeometry;
enum class PasteMethod : std::uint8_t;

// Whole names equal with ASCII letters compared without regard to case.
bool SameDocumentName(std::string_view a, std::string_view b);

// The symbol number text as a decimal integer: leading blanks and tabs skipped, an optional sign,
// the digits up to the first other character (none: 0). Far too large values saturate, so that
// they name no symbol.
long SymbolNumberOf(const FixedText128& text);

// The first symbol of the library with the number, or null.
SymbolEntry* FindEntry(LibraryDocument& library, long number);

// Records that the document named user (a drawing when userEntry is 0, else the symbol with that
// number in the library named user) uses the symbol: the first record with that name and entry,
// or a new one at the end, and its index in the symbol's indexes, once; the library is modified
// when either was added. False, with nothing changed, when the name does not fit the record's
// 128-byte field with its NUL.
bool AddDependentRecord(LibraryDocument& library, SymbolEntry& symbol, std::string_view user,
                        std::uint16_t userEntry);

// The first record named oldName takes newName; true (and the library modified) when there was
// one and the name changed. False also when newName does not fit.
bool RenameDependent(LibraryDocument& library, std::string_view oldName, std::string_view newName);

// Every top-level symbol object of the drawing whose library name is oldName takes newName; the
// number of objects changed (none when newName does not fit).
std::size_t RenameLibraryPaths(DrawingDocument& drawing, std::string_view oldName, std::string_view newName);

// Whether a symbol read into the symbol numbered targetEntry of the document named target (entry
// 0: a drawing) would be a linked copy of that same symbol, which a read must refuse.
bool IsCircularSymbol(const SymbolGeometry& symbol, PasteMethod method, std::string_view target,
                      std::uint16_t targetEntry);

} // namespace quillet::model
