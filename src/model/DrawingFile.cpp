/*
 * Writes and reads a drawing as one fixed-size document record followed by its object records.
 * Objects are stored depth first, a symbol's children directly after the symbol itself. No counts
 * are stored: a zero next word ends a list, and a zero list word in the document record or in a
 * symbol means that no list follows. Loading reads all objects before it fills the document, then
 * clears the state of the saving session and rebuilds the styles.
 */
#include "model/DrawingFile.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/GeometryCodec.h"
#include "model/ObjectArena.h"
#include "model/ObjectOperations.h"
#include "model/ObjectRecordCodec.h"
#include "model/StyleEntryCodec.h"
#include "model/StyleTables.h"

#include <array>
#include <span>
#include <string>

namespace quillet::model {

namespace {

// Where objectListWord lies in the record: 15 words (30 bytes), two rectangles (16), 8 words (16),
// the face name (32) and 4 font words (8) come before it. It must change with any change to those
// fields.
constexpr std::size_t kObjectListWordOffset = 102;

// All 256 entries come first and then all 256 slot words, not in pairs; ReadTable relies on the
// same order.
template <class Entry, class WriteEntry>
void WriteTable(ByteWriter& out, const std::array<Entry, kStyleTableSize>& table,
                const std::array<std::uint16_t, kStyleTableSize>& slots, WriteEntry writeEntry) {
    for (const Entry& e : table) {
        writeEntry(out, e);
    }
    for (const std::uint16_t s : slots) {
        out.u16(s);
    }
}

template <class Entry, class ReadEntry>
void ReadTable(ByteReader& in, std::array<Entry, kStyleTableSize>& table,
               std::array<std::uint16_t, kStyleTableSize>& slots, ReadEntry readEntry) {
    for (Entry& e : table) {
        e = readEntry(in);
    }
    for (std::uint16_t& s : slots) {
        s = in.u16("the document record");
    }
}

} // namespace

// The order of these calls is the file layout. ReadDocumentRecord must take the fields in the same
// order and widths, as nothing in the record marks where a field starts.
void WriteDocumentRecord(ByteWriter& out, const DrawingDocument& d) {
    out.i16(d.formatTag);
    out.u16(d.reserved2);
    out.i16(d.modified);
    out.i16(d.rulerShown);
    out.i16(d.gridShown);
    out.i16(d.snapToGrid);
    out.u16(d.reserved12);
    out.i16(d.visibleWidth);
    out.i16(d.visibleHeight);
    out.i16(d.originX);
    out.i16(d.originY);
    out.i16(d.rulerMarkX);
    out.i16(d.rulerMarkY);
    out.i16(d.rulerMarkShowCount);
    // A pointer means nothing in a file, so the word only tells whether one object was selected;
    // reading skips it.
    out.u16(d.selectedObject != nullptr ? NonZeroHandle(0, 0) : 0);
    WriteRect(out, d.dragRect);
    WriteRect(out, d.selectionBounds);
    out.i16(static_cast<std::int16_t>(d.selectionState));
    out.i16(d.outputMode);
    out.i16(d.outputPixelsPerInchX);
    out.i16(d.outputPixelsPerInchY);
    out.u16(d.reserved54);
    out.u16(d.currentLineEndings);
    out.u16(d.currentFill);
    out.u16(d.currentPen);
    WriteFixed(out, d.currentFont.faceName);
    out.u16(d.currentFont.pointSize);
    out.u16(d.currentFont.styleBits);
    out.u16(d.currentFont.pitchAndFamily);
    out.u16(d.currentFont.charSet);
    // The list itself decides between zero and not zero, whatever word was loaded. A drawing
    // emptied since loading thus writes 0, and ReadDrawing then expects no object records.
    out.u16(d.objects.empty() ? 0 : NonZeroHandle(d.objectListWord, 0));
    WriteTable(out, d.fontTable, d.fontSlots, WriteFontEntry);
    WriteTable(out, d.brushTable, d.brushSlots, WriteBrushEntry);
    WriteTable(out, d.penTable, d.penSlots, WritePenEntry);
    out.bytes(d.reservedTail);
}

// One size check up front covers every field, so an input that is too short is refused before d is
// changed.
ReadStatus ReadDocumentRecord(ByteReader& in, DrawingDocument& d) {
    if (!in.require(kDocumentRecordSize, "the document record")) {
        return in.status();
    }
    constexpr std::string_view what = "the document record";
    d.formatTag = in.i16(what);
    d.reserved2 = in.u16(what);
    d.modified = in.i16(what);
    d.rulerShown = in.i16(what);
    d.gridShown = in.i16(what);
    d.snapToGrid = in.i16(what);
    d.reserved12 = in.u16(what);
    d.visibleWidth = in.i16(what);
    d.visibleHeight = in.i16(what);
    d.originX = in.i16(what);
    d.originY = in.i16(what);
    d.rulerMarkX = in.i16(what);
    d.rulerMarkY = in.i16(what);
    d.rulerMarkShowCount = in.i16(what);
    in.u16(what); // selectedObject: a handle of the saving session
    d.selectedObject = nullptr;
    d.dragRect = ReadRect(in, "the document record");
    d.selectionBounds = ReadRect(in, "the document record");
    d.selectionState = static_cast<SelectionState>(in.i16(what));
    d.outputMode = in.i16(what);
    d.outputPixelsPerInchX = in.i16(what);
    d.outputPixelsPerInchY = in.i16(what);
    d.reserved54 = in.u16(what);
    d.currentLineEndings = in.u16(what);
    d.currentFill = in.u16(what);
    d.currentPen = in.u16(what);
    ReadFixed(in, d.currentFont.faceName, what);
    d.currentFont.pointSize = in.u16(what);
    d.currentFont.styleBits = in.u16(what);
    d.currentFont.pitchAndFamily = in.u16(what);
    d.currentFont.charSet = in.u16(what);
    d.objectListWord = in.u16(what);
    ReadTable(in, d.fontTable, d.fontSlots, ReadFontEntry);
    ReadTable(in, d.brushTable, d.brushSlots, ReadBrushEntry);
    ReadTable(in, d.penTable, d.penSlots, ReadPenEntry);
    in.bytes(d.reservedTail, what);
    return in.status();
}

namespace {

// Writes one list, recursing into symbols. Each list counts its own handle words, but all share
// one run, so the records stay in file order without a gap.
void WriteListRecords(RecordRun& out, const ObjectList& list) {
    ListHandleWords handles;
    const std::size_t count = list.size();
    for (const DrawObject& object : list) {
        StoredHandleWords words = handles.words(object.handles);
        handles.advance();
        // advance() has already counted this object, so the ordinal reaches count just at the last
        // one. Its next word must be 0, or the reader would take whatever follows as another
        // record of this list.
        if (handles.ordinal() == count) {
            words.next = 0;
        }
        WriteRecord(out, object, words, 0, 0);
        // The children go out before the symbol's next sibling, which is where ReadListInto looks
        // for them.
        if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
            WriteListRecords(out, symbol->children);
        }
    }
}

} // namespace

void WriteObjectList(ByteWriter& out, const ObjectList& list) {
    // Closing the run, here by its destructor on return, trims the vector to the bytes stored.
    // Until then nothing else may write through out.
    RecordRun run(out);
    WriteListRecords(run, list);
}

namespace {

// Reads one list and its symbols' children, every object made in the arena in file order.
Expected<ObjectList> ReadListInto(ObjectArena& arena, ByteReader& in, int depth) {
    ObjectList list;
    for (;;) {
        // Kept so that an error names the start of the offending record rather than the point
        // reached after its header.
        const std::size_t headerAt = in.position();
        const RawHeader header = ReadRawHeader(in);
        if (!in.ok()) {
            return in.error();
        }
        auto object = ObjectFromHeader(header, arena);
        if (!object) {
            in.failAt(headerAt, "unknown object type " + std::to_string(header.type));
            return in.error();
        }
        if (!ReadPayload(in, *object, &arena)) {
            return in.error();
        }
        // childrenWord counts only as zero or not. When it is not zero, at least one child record
        // must follow, since a list is read until a record with next 0.
        if (auto* symbol = object->tryAs<SymbolGeometry>(); symbol && symbol->childrenWord != 0) {
            // Bounds the recursion by a constant instead of by what the file contains. A symbol at
            // the deepest level is still accepted if it has no children.
            if (depth + 1 > kMaxSymbolDepth) {
                in.failAt(headerAt,
                          "symbols are nested deeper than " + std::to_string(kMaxSymbolDepth) + " levels");
                return in.error();
            }
            auto children = ReadListInto(arena, in, depth + 1);
            if (!children) {
                return children.error();
            }
            symbol->children = children.take();
        }
        list.pushBack(std::move(object));
        // Tested on the header, as object has been moved from by now. The word is a handle of the
        // saving session, so only zero has a meaning.
        if (header.handles.next == 0) {
            return list;
        }
    }
}

} // namespace

Expected<ObjectList> ReadObjectList(ByteReader& in, int depth) {
    // One arena serves the whole tree, the children of nested symbols included.
    ObjectArena arena;
    return ReadListInto(arena, in, depth);
}

void WriteDrawing(ByteWriter& out, const DrawingDocument& document) {
    // A stream record holds an object's file record and its style entries: room enough.
    out.reserve(kDocumentRecordSize + SerializedSize(document.objects));
    WriteDocumentRecord(out, document);
    WriteObjectList(out, document.objects);
}

ReadStatus ReadDrawing(ByteReader& in, DrawingDocument& document) {
    if (!in.require(kDocumentRecordSize, "the document record")) {
        return in.status();
    }
    // Read the objects before touching the document, so that a damaged file changes nothing.
    ByteReader record = in.sub(kDocumentRecordSize, "the document record");
    // A copy, so that looking ahead at the list word leaves record at its start for
    // ReadDocumentRecord.
    ByteReader objectsReader = record;
    objectsReader.skip(kObjectListWordOffset, "the document record");
    const std::uint16_t objectListWord = objectsReader.u16("the document record");
    ObjectList objects;
    if (objectListWord != 0) {
        auto list = ReadObjectList(in);
        if (!list) {
            return list.error();
        }
        objects = list.take();
    }
    // The objects are complete at this point, so a fault in them has already returned with the
    // document as it was.
    if (auto status = ReadDocumentRecord(record, document); !status) {
        return status;
    }
    document.objects = std::move(objects);
    // The selection belonged to the saving session. The objects' marks, selectionState and
    // selectedObject are cleared together so that they agree.
    for (DrawObject& object : document.objects) {
        object.selected = 0;
    }
    document.selectionState = SelectionState::None;
    document.modified = 0;
    document.rulerMarkShowCount = 0;
    document.selectedObject = nullptr;
    // Comes last because the style tables and the objects must both be in place; the slot words
    // just read refer to the shared tables of the saving session.
    RebuildStyles(document);
    return {};
}

// Reads two bytes and no more, so a file's leading word can be looked at without loading it. A
// source of 0 or 1 bytes gets its own message; for a failed read, why comes from the source.
std::optional<std::uint16_t> ReadFirstWord(ByteSource& source, std::string& why) {
    std::array<std::uint8_t, 2> word{};
    if (source.size() < word.size()) {
        why = "the file is shorter than a word";
        return std::nullopt;
    }
    if (!source.read(0, word, why)) {
        return std::nullopt;
    }
    ByteReader in(word);
    return in.u16("the first word");
}

// With 3 bytes left at offset 20000 this gives "byte 20000: 3 bytes after the last record are
// ignored". It does not test for none left and would then report 0 bytes, so callers check
// remaining() first.
std::string TrailingBytesNote(const ByteReader& in) {
    const std::size_t n = in.remaining();
    return "byte " + std::to_string(in.offset()) + ": " + std::to_string(n) + (n == 1 ? " byte" : " bytes") +
           " after the last record " + (n == 1 ? "is" : "are") + " ignored";
}

} // namespace quillet::model
