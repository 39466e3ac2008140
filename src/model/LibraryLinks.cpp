/*
 * Matches document names and symbol numbers, and uses these matches to maintain the links between
 * a library and its users. On the library's side, AddDependentRecord and RenameDependent edit the
 * dependent table, which symbols refer to by index, and set modified when they change something.
 * On the user's side, RenameLibraryPaths edits the names held by placed symbols and leaves marking
 * the drawing to its caller. The name searches go through SameDocumentName, so a name differing
 * only in ASCII case counts as the same document.
 */
#include "model/LibraryLinks.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/ObjectStream.h"

#include <algorithm>
#include <string>

namespace quillet::model {

namespace {

// Independent of the locale: bytes outside A to Z, accented letters included, are returned as they
// are and so must match exactly.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool SameDocumentName(std::string_view a, std::string_view b) {
    // The size test also keeps std::equal from running past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

long SymbolNumberOf(const FixedText128& text) {
    const std::string s = FixedTextString(text);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    constexpr long kCap = 1L << 30;
    long value = 0;
    // Stops at the first non-digit: " 12a" gives 12, "-3" gives -3 and "abc" gives 0.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = std::min(kCap, value * 10 + (s[i] - '0'));
    }
    return negative ? -value : value;
}

SymbolEntry* FindEntry(LibraryDocument& library, long number) {
    for (const auto& entry : library.symbols) {
        // The 16-bit entry number is widened for the comparison, so a negative number or one above
        // 65535 matches nothing.
        if (entry->entryNumber == number) {
            return entry.get();
        }
    }
    return nullptr;
}

bool AddDependentRecord(LibraryDocument& library, SymbolEntry& symbol, std::string_view user,
                        std::uint16_t userEntry) {
    FixedText128 name{};
    // Done before the table is touched, so a name that does not fit leaves the library unchanged.
    if (!SetFixedText(name, user)) {
        return false;
    }
    std::size_t index = 0;
    for (; index < library.dependents.size(); ++index) {
        const DependentRecord& r = library.dependents[index];
        // Both parts must match: a document recorded with entry 0 and again with entry 4 has two
        // records.
        if (r.entry == userEntry && SameDocumentName(FixedTextString(r.name), user)) {
            break;
        }
    }
    if (index == library.dependents.size()) {
        if (index >= 0xFFFF) {
            return false; // the table's count is a 16-bit word
        }
        // Appending keeps the existing positions, and with them the indexes that symbols already
        // hold. With 2 records, the new one gets index 2.
        library.dependents.push_back({0, 0, name, userEntry});
        library.modified = 1;
    }
    const auto i = static_cast<std::uint16_t>(index);
    if (std::find(symbol.dependentIndexes.begin(), symbol.dependentIndexes.end(), i) ==
        symbol.dependentIndexes.end()) {
        symbol.dependentIndexes.push_back(i);
        library.modified = 1;
    }
    return true;
}

bool RenameDependent(LibraryDocument& library, std::string_view oldName, std::string_view newName) {
    for (DependentRecord& r : library.dependents) {
        if (SameDocumentName(FixedTextString(r.name), oldName)) {
            // This comparison is exact, so a change of case alone, "A" to "a", still counts as a
            // rename.
            if (FixedTextString(r.name) == newName || !SetFixedText(r.name, newName)) {
                return false;
            }
            library.modified = 1;
            return true;
        }
    }
    return false;
}

std::size_t RenameLibraryPaths(DrawingDocument& drawing, std::string_view oldName, std::string_view newName) {
    FixedText128 name{};
    // Fitted once up front, so that a name that is too long returns before any object is changed.
    if (!SetFixedText(name, newName)) {
        return 0;
    }
    std::size_t changed = 0;
    for (DrawObject& object : drawing.objects) {
        if (auto* symbol = object.tryAs<SymbolGeometry>();
            symbol && SameDocumentName(FixedTextString(symbol->libraryPath), oldName)) {
            symbol->libraryPath = name;
            ++changed;
        }
    }
    return changed;
}

bool IsCircularSymbol(const SymbolGeometry& symbol, PasteMethod method, std::string_view target,
                      std::uint16_t targetEntry) {
    // A copy pasted as separate objects or without a link keeps no reference to the library, so it
    // cannot form a circle.
    return symbol.linked == 1 && method != PasteMethod::SeparateObjects &&
           SameDocumentName(FixedTextString(symbol.libraryPath), target) &&
           FixedTextString(symbol.symbolNumber) == std::to_string(targetEntry);
}

} // namespace quillet::model
