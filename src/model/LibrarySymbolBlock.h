#pragma once
// The clipboard block of one symbol made from a library symbol's drawing: the object count 1, a
// Symbol record linked to the library name and the symbol's number text, its rectangle the union
// of the drawing's objects, and the drawing's objects as its children, relative to that
// rectangle's top-left corner. Copy from a library and the refresh of placed symbols read it.

#include "model/Expected.h"
#include "model/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::model {

class DrawingDocument;

struct SymbolBlockError {
    std::string message;
};

// Refused, with a message, when the library name or the number text does not fit the 128-byte
// field it is stored in (a name cut short would link to another file).
Expected<std::vector<std::uint8_t>, SymbolBlockError>
MakeSymbolBlock(const DrawingDocument& drawing, std::string_view libraryName, std::string_view numberText);

// The rectangle MakeSymbolBlock gives the symbol: the union of the objects' bounds.
Rect SymbolBlockBox(const DrawingDocument& drawing);

} // namespace quillet::model
