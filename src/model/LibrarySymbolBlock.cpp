/*
 * Serializes a library symbol's drawing as a block holding one linked symbol. MakeSymbolBlock
 * first fits both texts into their fields, then writes the count, the symbol record and, when the
 * drawing has objects, these as its children. The record has no field names or lengths to guide a
 * reader, so the order and size of the writes are the format.
 */
#include "model/LibrarySymbolBlock.h"

#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/GeometryBlocks.h"
#include "model/GeometryCodec.h"
#include "model/ObjectOperations.h"
#include "model/ObjectRecordCodec.h"
#include "model/ObjectStream.h"
#include "model/ObjectType.h"

namespace quillet::model {

namespace {

constexpr std::size_t kHeaderWordsAfterType = 9;
constexpr std::uint16_t kChildrenFollow = 0x1000; // any nonzero word: the children follow

} // namespace

Rect SymbolBlockBox(const DrawingDocument& drawing) {
    return ObjectListBounds(drawing.objects);
}

Expected<std::vector<std::uint8_t>, SymbolBlockError>
MakeSymbolBlock(const DrawingDocument& drawing, std::string_view libraryName, std::string_view numberText) {
    FixedText128 path{};
    FixedText128 number{};
    if (!SetFixedText(path, libraryName)) {
        return SymbolBlockError{"The library name \"" + std::string(libraryName) +
                                "\" is longer than the 127 bytes a symbol can hold."};
    }
    if (!SetFixedText(number, numberText)) {
        return SymbolBlockError{"The symbol number is longer than the 127 bytes a symbol can hold."};
    }
    const Rect box = SymbolBlockBox(drawing);
    std::vector<std::uint8_t> block;
    // The leading 2 is the object count word.
    block.reserve(2 + kObjectHeaderSize + kSymbolGeometrySize + SerializedSize(drawing.objects));
    ByteWriter out(block);
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(ObjectType::Symbol));
    out.zeros(2 * kHeaderWordsAfterType);
    WriteRect(out, box);
    WriteRect(out, box);
    WriteRect(out, Rect{});
    out.u16(1); // linked
    out.zeros(128);
    WriteFixed(out, path);
    WriteFixed(out, number);
    out.u16(0); // orientation
    // Has to agree with the condition below, since this word announces whether children come next.
    out.u16(drawing.objects.empty() ? 0 : kChildrenFollow);
    if (!drawing.objects.empty()) {
        // The box's corner is the children's origin: with box.left at 100, an object at 130 is
        // stored at 30.
        WriteObjectStream(out, drawing, true, box.left, box.top, drawing.objects);
    }
    return block;
}

} // namespace quillet::model
