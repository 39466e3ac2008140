/*
 * Converts a library to and from its byte layout, with writer and reader walking the same order:
 * tag word, header, dependent records, then symbol after symbol. WriteLibrary passes each symbol
 * to WriteEntry, which ends with the symbol's drawing; ReadLibrary calls ReadSymbol in a loop
 * until an entry's next word is zero. The header's first word and the entries' next words steer
 * the reader, so the writer derives them from the list in memory. A field changed on one side
 * needs the same change on the other, or what follows it is read from the wrong position.
 */
#include "model/LibraryFile.h"

#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/GeometryCodec.h"
#include "model/LibraryDocument.h"
#include "model/ObjectRecordCodec.h"

#include <string>

namespace quillet::model {

namespace {

constexpr std::string_view kHeader = "the library header";
constexpr std::string_view kDependent = "a dependent record";
constexpr std::string_view kEntry = "a symbol entry";

// The fields add up to 2 + 2 + 128 + 2 = 134 bytes, kDependentRecordSize, which ReadLibrary
// multiplies by the count to check the input beforehand.
void WriteDependent(ByteWriter& out, const DependentRecord& r) {
    out.u16(r.reserved);
    out.u16(r.windowWord);
    WriteFixed(out, r.name);
    out.u16(r.entry);
}

// Makes no check of its own: ReadLibrary has required the bytes of all records before the first
// call.
DependentRecord ReadDependent(ByteReader& in) {
    DependentRecord r;
    r.reserved = in.u16(kDependent);
    r.windowWord = in.u16(kDependent);
    ReadFixed(in, r.name, kDependent);
    r.entry = in.u16(kDependent);
    return r;
}

void WriteEntry(ByteWriter& out, const SymbolEntry& e, std::size_t i, bool last) {
    out.u16(NonZeroHandle(e.drawingWord, i));
    out.u16(e.description ? NonZeroHandle(e.descriptionWord, i + 0x200) : e.descriptionWord);
    out.i16(e.readOnly);
    out.u16(e.entryNumber);
    out.u16(static_cast<std::uint16_t>(e.dependentIndexes.size()));
    out.u16(e.dependentIndexes.empty() ? e.indexesWord : NonZeroHandle(e.indexesWord, i + 0x300));
    // ReadLibrary stops at the first zero next word. The last entry therefore writes 0 whatever
    // word it holds, for example after the symbol behind it was removed, and the others need a
    // nonzero word.
    out.u16(last ? 0 : NonZeroHandle(e.nextWord, i + 1));
    out.u16(i == 0 ? e.previousWord : NonZeroHandle(e.previousWord, i + 0x100));
    if (e.description) {
        // The length counts the NUL: a 5-byte description is stored as 6, and an empty one as 1,
        // which keeps it distinct from no description, stored as 0.
        out.u16(static_cast<std::uint16_t>(e.description->size() + 1));
        out.bytes(
            std::span(reinterpret_cast<const std::uint8_t*>(e.description->data()), e.description->size()));
        out.u8(0);
    } else {
        out.u16(0);
    }
    for (const std::uint16_t index : e.dependentIndexes) {
        out.u16(index);
    }
    WriteDrawing(out, *e.drawing);
}

// Keeps the offset and puts the one-based position in front, so ordinal 0 is reported as "symbol
// 1: ". This is the place in the list, not the entry number.
ReadError ErrorIn(const ReadError& error, std::size_t symbol) {
    return {error.offset, "symbol " + std::to_string(symbol + 1) + ": " + error.message};
}

// One symbol: its entry, description, indexes and drawing. Null, with the failure recorded in
// in or error, when any of it is damaged.
std::unique_ptr<SymbolEntry> ReadSymbol(ByteReader& in, SharedStyles& shared, std::size_t dependentCount,
                                        std::size_t ordinal, std::optional<ReadError>& error) {
    auto entry = std::make_unique<SymbolEntry>();
    if (!in.require(kSymbolEntrySize, kEntry)) {
        return nullptr;
    }
    entry->drawingWord = in.u16(kEntry);
    entry->descriptionWord = in.u16(kEntry);
    entry->readOnly = in.i16(kEntry);
    entry->entryNumber = in.u16(kEntry);
    const std::uint16_t indexCount = in.u16(kEntry);
    entry->indexesWord = in.u16(kEntry);
    entry->nextWord = in.u16(kEntry);
    entry->previousWord = in.u16(kEntry);
    const std::uint16_t length = in.u16("the length of a symbol description");
    if (length > 0) {
        std::vector<std::uint8_t> bytes;
        const std::size_t at = in.offset();
        in.bytes(length, bytes, "a symbol description");
        // Must come before the look at bytes.back(), which needs the bytes to have been read;
        // length > 0 makes sure that there is a last one.
        if (!in.ok()) {
            return nullptr;
        }
        if (bytes.back() != 0) {
            // The bytes were read without trouble, so the reader itself holds no failure; the
            // reason goes back through error instead.
            error = ReadError{at, "symbol " + std::to_string(ordinal + 1) +
                                      ": the description does not end with a NUL byte"};
            return nullptr;
        }
        // Drops just the last byte. A NUL further in stays in the string and is written back,
        // while DescriptionText ends the text there.
        entry->description = std::string(bytes.begin(), bytes.end() - 1);
    }
    // Checked before reserving, so that a damaged count cannot ask for room that the input does
    // not back. The largest count, 65535, needs 131070 bytes.
    if (!in.require(std::size_t{indexCount} * 2, "the dependent indexes of a symbol")) {
        return nullptr;
    }
    entry->dependentIndexes.reserve(indexCount);
    for (std::uint16_t k = 0; k < indexCount; ++k) {
        const std::size_t at = in.offset();
        const std::uint16_t index = in.u16("the dependent indexes of a symbol");
        // Indexes are zero-based: with 3 dependent records 0 to 2 are accepted and 3 is refused,
        // so a loaded index can be used on the table directly.
        if (index >= dependentCount) {
            error = ReadError{at, "symbol " + std::to_string(ordinal + 1) + ": dependent index " +
                                      std::to_string(index) + " lies beyond the " +
                                      std::to_string(dependentCount) + " dependent records"};
            return nullptr;
        }
        entry->dependentIndexes.push_back(index);
    }
    entry->drawing = NewDrawingDocument(shared);
    if (!entry->drawing) {
        error = ReadError{in.offset(), "there is not enough memory for the drawing of a symbol"};
        return nullptr;
    }
    // The drawing is the last part of a symbol, so the next entry is read from where this call
    // stops.
    if (auto status = ReadDrawing(in, *entry->drawing); !status) {
        error = ErrorIn(status.error(), ordinal);
        return nullptr;
    }
    return entry;
}

} // namespace

void WriteLibrary(ByteWriter& out, const LibraryDocument& library) {
    out.u16(kLibraryFormatTag);
    out.u16(NonZeroHandle(library.currentWord, library.current));
    // Must not be zero here, as ReadLibrary takes a zero first word for a library without symbols
    // and refuses it.
    out.u16(NonZeroHandle(library.firstWord, 0));
    out.i16(library.modified);
    out.u16(static_cast<std::uint16_t>(library.dependents.size()));
    out.u16(library.dependents.empty() ? library.dependentTableWord
                                       : NonZeroHandle(library.dependentTableWord, 0));
    out.u16(library.lastSymbolNumber);
    // With the six words above, the 256 reserved bytes make up the 268-byte header; the tag word
    // comes before it and is not counted.
    out.bytes(library.reserved);
    for (const DependentRecord& r : library.dependents) {
        WriteDependent(out, r);
    }
    for (std::size_t i = 0; i < library.symbols.size(); ++i) {
        WriteEntry(out, *library.symbols[i], i, i + 1 == library.symbols.size());
    }
}

Expected<std::unique_ptr<LibraryDocument>> ReadLibrary(ByteReader& in, SharedStyles& shared) {
    const std::uint16_t magic = in.u16("the first word");
    // Tests ok() first, so that an input too short for the word keeps its own error instead of
    // being reported as a wrong tag.
    if (in.ok() && magic != kLibraryFormatTag) {
        in.failAt(0, "the first word is " + std::to_string(magic) + ", not that of a library (" +
                         std::to_string(kLibraryFormatTag) + ")");
    }
    if (!in.require(kLibraryHeaderSize, kHeader)) {
        return in.error();
    }
    auto library = std::make_unique<LibraryDocument>();
    library->currentWord = in.u16(kHeader);
    library->firstWord = in.u16(kHeader);
    // Read to step over the word; its value is dropped and modified is set to 0 at the end.
    in.u16(kHeader); // modified: a flag of the saving session
    const std::uint16_t dependentCount = in.u16(kHeader);
    library->dependentTableWord = in.u16(kHeader);
    library->lastSymbolNumber = in.u16(kHeader);
    in.bytes(library->reserved, kHeader);
    // Widened to size_t before multiplying; 3 records ask for 402 bytes.
    if (!in.require(std::size_t{dependentCount} * kDependentRecordSize, "the dependent records")) {
        return in.error();
    }
    library->dependents.reserve(dependentCount);
    for (std::uint16_t i = 0; i < dependentCount; ++i) {
        library->dependents.push_back(ReadDependent(in));
    }
    // The loop below reads a symbol before it looks at any next word, so a library with none has
    // to be turned away here.
    if (library->firstWord == 0) {
        in.failAt(2, "the library holds no symbol");
        return in.error();
    }
    for (std::size_t ordinal = 0;; ++ordinal) {
        std::optional<ReadError> error;
        auto entry = ReadSymbol(in, shared, dependentCount, ordinal, error);
        if (!entry) {
            // A reason set by ReadSymbol comes first, then the reader's own failure; the general
            // message covers a null entry with neither.
            return error     ? *error
                   : in.ok() ? ReadError{in.offset(), "a symbol could not be read"}
                             : in.error();
        }
        // Taken before the move, after which entry is null.
        const bool more = entry->nextWord != 0;
        library->symbols.push_back(std::move(entry));
        if (!more) {
            break;
        }
    }
    // The stored current word is kept for writing back but does not select a symbol.
    library->current = 0;
    library->modified = 0;
    return library;
}

} // namespace quillet::model
