/*
 * Manages a library of numbered symbols, each owning its own drawing, with one of them current. A
 * new library gets a first symbol at once, and clearing a sole symbol empties and renumbers it
 * instead of removing it, so neither leaves the library without a symbol. Numbers are issued
 * upward from lastSymbolNumber. Changes are flagged both on the library and on each drawing, so
 * asking for or resetting the changed state has to visit them all.
 */
#include "model/LibraryDocument.h"

#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"

#include <new>

namespace quillet::model {

SymbolEntry::SymbolEntry() = default;
SymbolEntry::~SymbolEntry() {
    // The drawing can be null here: AddSymbol drops an entry whose drawing could not be made.
    if (drawing) {
        FreeDocumentObjects(*drawing);
    }
}

LibraryDocument::LibraryDocument() = default;
LibraryDocument::~LibraryDocument() = default;

std::string_view DescriptionText(const SymbolEntry& entry) {
    if (!entry.description) {
        return {};
    }
    const std::string_view bytes = *entry.description;
    // Without a NUL, find gives npos and the whole text is returned. The view points into the
    // entry's description and must not outlive it.
    return bytes.substr(0, bytes.find('\0'));
}

std::unique_ptr<LibraryDocument> NewLibrary(SharedStyles& shared) {
    std::unique_ptr<LibraryDocument> library(new (std::nothrow) LibraryDocument);
    if (!library || !AddSymbol(*library, shared)) {
        return nullptr;
    }
    return library;
}

namespace {

bool NumberInUse(const LibraryDocument& library, std::uint32_t number) {
    for (const auto& entry : library.symbols) {
        if (entry->entryNumber == number) {
            return true;
        }
    }
    return false;
}

// The number after the last one issued, stepping over any that a symbol holds already (a file
// written elsewhere may carry a last number below its symbols' own); none when all are used.
std::optional<std::uint16_t> NextSymbolNumber(const LibraryDocument& library) {
    // The sum is unsigned and wider than 16 bits, so 65535 gives 65536 and not 0. With a last
    // number of 4 and symbols 5 and 6 present, the result is 7.
    std::uint32_t number = library.lastSymbolNumber + 1u;
    while (number <= kLastPossibleSymbolNumber && NumberInUse(library, number)) {
        ++number;
    }
    if (number > kLastPossibleSymbolNumber) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(number);
}

} // namespace

// The library is not changed until the entry is in its list, so a failure leaves the list, the
// current symbol and the last number as they were. The returned pointer does not own the symbol.
SymbolEntry* AddSymbol(LibraryDocument& library, SharedStyles& shared) {
    const auto number = NextSymbolNumber(library);
    if (!number) {
        return nullptr;
    }
    std::unique_ptr<SymbolEntry> entry(new (std::nothrow) SymbolEntry);
    if (!entry) {
        return nullptr;
    }
    entry->drawing = NewDrawingDocument(shared);
    if (!entry->drawing) {
        return nullptr;
    }
    try {
        library.symbols.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    library.lastSymbolNumber = *number;
    SymbolEntry& added = *library.symbols.back();
    added.entryNumber = *number;
    library.current = library.symbols.size() - 1;
    library.modified = 1;
    return &added;
}

ClearResult ClearSymbol(LibraryDocument& library, std::unique_ptr<SymbolEntry>* removed) {
    if (library.symbols.size() > 1) {
        const std::size_t at = library.current;
        // Hands the symbol to the caller and leaves a null slot for erase to drop; without
        // removed, erase destroys the symbol and its drawing.
        if (removed) {
            *removed = std::move(library.symbols[at]);
        }
        library.symbols.erase(library.symbols.begin() + static_cast<std::ptrdiff_t>(at));
        // The symbol that followed becomes current, or the new last one: of four symbols, clearing
        // index 1 keeps current at 1, and clearing index 3 moves it to 2.
        library.current = at < library.symbols.size() ? at : library.symbols.size() - 1;
        library.modified = 1;
        return ClearResult::Removed;
    }
    SymbolEntry& only = library.currentSymbol();
    // The number is secured before anything is freed, so NoNumberLeft leaves the drawing intact.
    // On this path removed is not touched.
    const auto number = NextSymbolNumber(library);
    if (!number) {
        return ClearResult::NoNumberLeft;
    }
    FreeDocumentObjects(*only.drawing);
    only.drawing->selectionState = SelectionState::None;
    // The objects have just been freed, so a pointer kept here would dangle.
    only.drawing->selectedObject = nullptr;
    library.lastSymbolNumber = *number;
    only.entryNumber = *number;
    library.modified = 1;
    return ClearResult::Renumbered;
}

bool IsLibraryChanged(const LibraryDocument& library) {
    if (library.modified != 0) {
        return true;
    }
    for (const auto& entry : library.symbols) {
        if (entry->drawing->modified != 0) {
            return true;
        }
    }
    return false;
}

void MarkLibrarySaved(LibraryDocument& library) {
    library.modified = 0;
    for (const auto& entry : library.symbols) {
        entry->drawing->modified = 0;
    }
}

// Starts after the current symbol and asks restart at the end of the list; each yes searches the
// whole list again from index 0, the current symbol included. The search ends with a match or when
// restart returns false. An empty text matches the first symbol reached that has a description.
std::optional<std::size_t> SearchLibrary(const LibraryDocument& library, std::string_view text,
                                         const std::function<bool()>& restart) {
    std::size_t i = library.current + 1;
    for (;;) {
        for (; i < library.symbols.size(); ++i) {
            const SymbolEntry& entry = *library.symbols[i];
            if (entry.description && DescriptionText(entry).find(text) != std::string_view::npos) {
                return i;
            }
        }
        if (!restart()) {
            return std::nullopt;
        }
        i = 0;
    }
}

} // namespace quillet::model
