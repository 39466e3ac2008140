#pragma once
// A symbol library: an ordered list of symbols, each a complete drawing with a number that is
// unique in the library, a description and a read-only flag, and the link bookkeeping that the
// library carries for the documents that use its symbols (the dependent table, and per symbol the
// indexes of its users in it). Every field of the 268-byte header and the 16-byte entries is kept,
// stored handle words and reserved bytes included, so that a library read is written back as it
// was.

#include "model/GeometryBlocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::model {

class DrawingDocument;
class SharedStyles;

inline constexpr std::size_t kLibraryHeaderSize = 268;
inline constexpr std::size_t kSymbolEntrySize = 16;
inline constexpr std::size_t kDependentRecordSize = 134;
// Symbol numbers are 16-bit and never reused: a library that has issued this one issues no more.
inline constexpr std::uint16_t kLastPossibleSymbolNumber = 0xFFFF;

// A document that uses symbols of the library: a drawing (entry 0) or the symbol numbered entry
// of another library, by document name.
struct DependentRecord {
    std::uint16_t reserved = 0;
    std::uint16_t windowWord = 0; // the stored window word; meaningless in a file
    FixedText128 name{};          // NUL-terminated document name
    std::uint16_t entry = 0;
};

struct SymbolEntry {
    SymbolEntry();
    ~SymbolEntry();
    SymbolEntry(const SymbolEntry&) = delete;
    SymbolEntry& operator=(const SymbolEntry&) = delete;

    std::unique_ptr<DrawingDocument> drawing;
    // The stored bytes of the description, Windows-1252, without the terminating NUL; none when
    // there is no description (stored with length 0).
    std::optional<std::string> description;
    std::int16_t readOnly = 0;
    std::uint16_t entryNumber = 0;
    std::vector<std::uint16_t> dependentIndexes; // into the library's dependents, without repeats
    // The stored handle words of the entry; only the next word's being zero or not matters.
    std::uint16_t drawingWord = 0;
    std::uint16_t descriptionWord = 0;
    std::uint16_t indexesWord = 0;
    std::uint16_t nextWord = 0;
    std::uint16_t previousWord = 0;
};

// The description's text: its bytes up to the first NUL, empty when there is none.
std::string_view DescriptionText(const SymbolEntry& entry);

class LibraryDocument {
public:
    LibraryDocument();
    ~LibraryDocument();
    LibraryDocument(const LibraryDocument&) = delete;
    LibraryDocument& operator=(const LibraryDocument&) = delete;

    // The symbols in list order; never empty once made by NewLibrary or read.
    std::vector<std::unique_ptr<SymbolEntry>> symbols;
    std::size_t current = 0; // index of the symbol shown
    std::int16_t modified = 0;
    std::vector<DependentRecord> dependents;
    std::uint16_t lastSymbolNumber = 0;
    // The stored header words and reserved bytes.
    std::uint16_t currentWord = 0;
    std::uint16_t firstWord = 0;
    std::uint16_t dependentTableWord = 0;
    std::array<std::uint8_t, kLibraryHeaderSize - 12> reserved{};

    SymbolEntry& currentSymbol() { return *symbols.at(current); }
    const SymbolEntry& currentSymbol() const { return *symbols.at(current); }
    bool hasPrevious() const { return current > 0; }
    bool hasNext() const { return current + 1 < symbols.size(); }
};

// A new library with one empty symbol numbered 1, shown and marked modified; null when memory is
// exhausted.
std::unique_ptr<LibraryDocument> NewLibrary(SharedStyles& shared);

// Appends a new empty symbol with the next number and makes it the current one; the library is
// modified. Null, with nothing changed, when memory is exhausted or every number has been issued.
SymbolEntry* AddSymbol(LibraryDocument& library, SharedStyles& shared);

enum class ClearResult {
    Removed,     // the symbol was taken out; another is now current
    Renumbered,  // the only symbol was emptied and took a new number
    NoNumberLeft // the only symbol could not take a new number: nothing changed
};
// Clears the current symbol: taken out of the list when there are others (the next one becomes
// current, or the previous one at the end), otherwise emptied and renumbered, so that links to
// its old number no longer find it. The library is modified. A removed entry is handed to removed
// when given (so that its drawing can be let go of first), else freed.
ClearResult ClearSymbol(LibraryDocument& library, std::unique_ptr<SymbolEntry>* removed = nullptr);

// Whether the library or any of its symbol drawings changed since it was read or saved.
bool IsLibraryChanged(const LibraryDocument& library);
// After the library was stored: it and every symbol drawing are unchanged.
void MarkLibrarySaved(LibraryDocument& library);

// The index of the first symbol after the current one, in list order, whose description holds
// text as a substring (bytes compared, case-sensitive); a symbol without a description never
// matches. Each time the end of the list is reached, restart is asked: true goes on from the
// first symbol, false ends the search with nothing found.
std::optional<std::size_t> SearchLibrary(const LibraryDocument& library, std::string_view text,
                                         const std::function<bool()>& restart);

} // namespace quillet::model
