// Finding, adding, reclaiming and rebuilding the entries of a document's style tables and of the
// shared tables behind them. The three kinds follow one algorithm; the traits below say where they
// differ.
#include "model/StyleTables.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "model/StyleTablesDetail.h"

#include <cstddef>
#include <vector>

namespace quillet::model {

namespace {

using detail::FaceKey;
using detail::InUse;

using Position = std::optional<std::size_t>; // a position in a 256-entry table

// Counts saturate: a count that wrapped to 0 would free a style that is still drawn with.
std::uint16_t AddSaturating(std::uint16_t count, std::uint16_t add) {
    const std::uint32_t sum = std::uint32_t{count} + std::uint32_t{add};
    return sum > 0xFFFFu ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(sum);
}

bool SameFont(const FontEntry& e, std::string_view key, std::uint16_t pointSize, std::uint16_t styleBits) {
    return e.inUse() && e.pointSize == pointSize && e.styleBits == styleBits && FaceKey(e.faceName) == key;
}

bool SameColourAndHatch(const BrushEntry& e, const BrushEntry& v) {
    return e.inUse != 0 && e.red == v.red && e.green == v.green && e.blue == v.blue && e.hatch == v.hatch;
}

bool SamePen(const PenEntry& e, const PenEntry& v) {
    return e.inUse != 0 && e.red == v.red && e.green == v.green && e.blue == v.blue && e.dash == v.dash &&
           e.width == v.width;
}

template <class Table, class Pred> Position FindFirst(const Table& table, Pred pred) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (pred(table[i])) {
            return i;
        }
    }
    return std::nullopt;
}

struct Fonts {
    template <class D> static auto& table(D& d) { return d.fontTable; }
    template <class D> static auto& slots(D& d) { return d.fontSlots; }
    static auto& shared(SharedStyles& s) { return s.fonts; }
    // The table position an object counts for, not yet range-checked.
    static Position userOf(const DrawObject& o) {
        return o.type == ObjectType::Text ? Position{o.pen} : std::nullopt;
    }
    // The current font is kept by value, so no font entry is kept for it.
    static std::uint16_t currentIndex(const DrawingDocument&) { return 0; }
    static bool sameShared(const FontEntry& s, const FontEntry& e) {
        return SameFont(s, FaceKey(e.faceName), e.pointSize, e.styleBits);
    }
    static FontEntry sharedEntryFor(const FontEntry& e) {
        FontEntry s = e;
        s.faceName = MakeFaceName(FaceKey(e.faceName));
        s.useCount = 0;
        return s;
    }
    static void realise(SharedStyles& shared, SharedFontSlot& slot) {
        slot.screenFont = shared.realiser().createFont(
            detail::MakeFontRequest(slot.entry, shared.screenPixelsPerInchY, shared.draftQuality));
    }
    static void unrealise(StyleRealiser& r, SharedFontSlot& slot) {
        detail::DestroyFont(r, slot.screenFont);
        detail::DestroyFont(r, slot.outputFont);
    }
};

struct Brushes {
    template <class D> static auto& table(D& d) { return d.brushTable; }
    template <class D> static auto& slots(D& d) { return d.brushSlots; }
    static auto& shared(SharedStyles& s) { return s.brushes; }
    static Position userOf(const DrawObject& o) { return o.fill != 0 ? Position{o.fill - 1u} : std::nullopt; }
    static std::uint16_t currentIndex(const DrawingDocument& d) { return d.currentFill; }
    // The shared table does not tell transparency apart (a stored entry is never transparent).
    static bool sameShared(const BrushEntry& s, const BrushEntry& e) { return SameColourAndHatch(s, e); }
    static BrushEntry sharedEntryFor(const BrushEntry& e) {
        return BrushEntry{1, e.red, e.green, e.blue, e.hatch, 0, 0};
    }
    static void realise(SharedStyles& shared, SharedBrushSlot& slot) {
        slot.brush = shared.realiser().createBrush(detail::MakeBrushRequest(slot.entry));
    }
    static void unrealise(StyleRealiser& r, SharedBrushSlot& slot) { detail::DestroyBrush(r, slot.brush); }
};

struct Pens {
    template <class D> static auto& table(D& d) { return d.penTable; }
    template <class D> static auto& slots(D& d) { return d.penSlots; }
    static auto& shared(SharedStyles& s) { return s.pens; }
    // A Text object's pen word is its font index.
    static Position userOf(const DrawObject& o) {
        return o.type != ObjectType::Text && o.pen != 0 ? Position{o.pen - 1u} : std::nullopt;
    }
    static std::uint16_t currentIndex(const DrawingDocument& d) { return d.currentPen; }
    static bool sameShared(const PenEntry& s, const PenEntry& e) { return SamePen(s, e); }
    static PenEntry sharedEntryFor(const PenEntry& e) {
        return PenEntry{1, e.red, e.green, e.blue, e.dash, e.width, 0};
    }
    static void realise(SharedStyles& shared, SharedPenSlot& slot) {
        slot.screenPen =
            shared.realiser().createPen(detail::MakePenRequest(slot.entry, shared.screenPixelsPerInchY));
    }
    static void unrealise(StyleRealiser& r, SharedPenSlot& slot) {
        detail::DestroyPen(r, slot.screenPen);
        detail::DestroyPen(r, slot.outputPen);
    }
};

// Points the document entry at the first shared entry of the same style, filling and realising the
// first free shared entry when there is none; kNoSlot when the shared table is full.
template <class K> void RealiseEntry(DrawingDocument& document, std::size_t position) {
    SharedStyles& shared = document.shared();
    const auto& entry = K::table(document)[position];
    auto& slots = K::shared(shared);
    Position found = FindFirst(slots, [&](const auto& s) { return K::sameShared(s.entry, entry); });
    if (!found) {
        found = FindFirst(slots, [](const auto& s) { return !InUse(s.entry); });
        if (found) {
            auto& slot = slots[*found];
            K::unrealise(shared.realiser(), slot); // a free slot holds nothing; this only guards leaks
            slot = {};
            slot.entry = K::sharedEntryFor(entry);
            K::realise(shared, slot);
        }
    }
    K::slots(document)[position] = found ? static_cast<std::uint16_t>(*found) : kNoSlot;
}

// For a well-formed table this is what finding each entry by its own values does; realising in
// place also gives duplicate entries (possible in a file) a current slot each.
template <class K> void RealiseAll(DrawingDocument& document) {
    for (std::size_t i = 0; i < kStyleTableSize; ++i) {
        if (InUse(K::table(document)[i])) {
            RealiseEntry<K>(document, i);
        }
    }
}

// The position of the current fill or pen, when that names an entry in use.
template <class K> Position CurrentPosition(const DrawingDocument& document) {
    const std::size_t index = K::currentIndex(document);
    if (index == 0 || index > kStyleTableSize || !InUse(K::table(document)[index - 1])) {
        return std::nullopt;
    }
    return index - 1;
}

// Counts one object's use of an entry in use; an index that names no entry in use counts for
// nothing.
template <class K> void CountUser(DrawingDocument& document, const DrawObject& object) {
    auto& table = K::table(document);
    const Position p = K::userOf(object);
    if (p && *p < table.size() && InUse(table[*p])) {
        table[*p].useCount = AddSaturating(table[*p].useCount, 1);
    }
}

template <class K> void ZeroUseCounts(DrawingDocument& document) {
    for (auto& e : K::table(document)) {
        e.useCount = 0;
    }
}

// Counts, for each entry in use of every kind given, the objects that use it, symbols' children
// included, in one walk over the objects.
template <class... K> void CountListUsers(DrawingDocument& document, const ObjectList& objects) {
    std::vector<const ObjectList*> pending{&objects};
    while (!pending.empty()) {
        const ObjectList* list = pending.back();
        pending.pop_back();
        for (const DrawObject& object : *list) {
            (CountUser<K>(document, object), ...);
            if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
                pending.push_back(&symbol->children);
            }
        }
    }
}

template <class... K> void CountDocumentUsers(DrawingDocument& document) {
    (ZeroUseCounts<K>(document), ...);
    CountListUsers<K...>(document, document.objects);
}

template <class K, class SharedSlots>
void AddToSharedCount(const DrawingDocument& document, std::size_t position, std::uint16_t count,
                      SharedSlots& slots) {
    const std::size_t slot = K::slots(document)[position];
    if (slot < slots.size() && InUse(slots[slot].entry)) {
        slots[slot].entry.useCount = AddSaturating(slots[slot].entry.useCount, count);
    }
}

// Frees the unused entries of a table whose use counts are fresh, and the unused shared entries.
template <class K> void FreeUnused(DrawingDocument& document) {
    auto& table = K::table(document);
    const Position current = CurrentPosition<K>(document);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (InUse(table[i]) && table[i].useCount == 0 && current != i) {
            table[i] = {};
        }
    }

    SharedStyles& shared = document.shared();
    auto& slots = K::shared(shared);
    for (auto& s : slots) {
        s.entry.useCount = 0;
    }
    const auto addUsers = [&](const DrawingDocument& d) {
        const auto& entries = K::table(d);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (InUse(entries[i]) && entries[i].useCount != 0) {
                AddToSharedCount<K>(d, i, entries[i].useCount, slots);
            }
        }
        if (const Position c = CurrentPosition<K>(d)) {
            AddToSharedCount<K>(d, *c, 1, slots);
        }
    };
    shared.openDocuments.forEach(addUsers);
    // A document that is not registered (yet, or any more) would otherwise lose the styles it
    // still draws with.
    if (!shared.openDocuments.contains(document)) {
        addUsers(document);
    }

    // An output variant of a freed slot goes with it; nothing else would ever destroy it.
    for (auto& s : slots) {
        if (InUse(s.entry) && s.entry.useCount == 0) {
            K::unrealise(shared.realiser(), s);
            s = {};
        }
    }
}

template <class K> void Reclaim(DrawingDocument& document) {
    CountDocumentUsers<K>(document);
    FreeUnused<K>(document);
}

} // namespace

std::optional<std::uint16_t> FindOrAddFont(DrawingDocument& document, std::string_view faceName,
                                           std::uint16_t pointSize, std::uint16_t styleBits,
                                           std::uint16_t pitchAndFamily, std::uint16_t charSet) {
    const std::string_view key = FaceKey(faceName);
    if (key.empty()) {
        return std::nullopt; // an empty name marks a free entry; it cannot name a font
    }
    auto& table = document.fontTable;
    Position f = FindFirst(table, [&](const FontEntry& e) { return SameFont(e, key, pointSize, styleBits); });
    if (!f) {
        f = FindFirst(table, [](const FontEntry& e) { return !e.inUse(); });
        if (!f) {
            return std::nullopt;
        }
        table[*f] = FontEntry{MakeFaceName(key), pitchAndFamily, charSet, pointSize, styleBits, 0};
    }
    RealiseEntry<Fonts>(document, *f);
    return static_cast<std::uint16_t>(*f);
}

std::optional<std::uint16_t> FindOrAddBrush(DrawingDocument& document, std::uint16_t transparent,
                                            std::uint16_t hatch, std::uint8_t red, std::uint8_t green,
                                            std::uint8_t blue) {
    if (transparent != 0) {
        return std::uint16_t{0};
    }
    const BrushEntry wanted{1, red, green, blue, hatch, transparent, 0};
    auto& table = document.brushTable;
    Position e = FindFirst(table, [&](const BrushEntry& b) {
        return SameColourAndHatch(b, wanted) && b.transparent == wanted.transparent;
    });
    if (!e) {
        e = FindFirst(table, [](const BrushEntry& b) { return b.inUse == 0; });
        if (!e) {
            return std::nullopt;
        }
        table[*e] = wanted;
    }
    RealiseEntry<Brushes>(document, *e);
    return static_cast<std::uint16_t>(*e + 1);
}

std::optional<std::uint16_t> FindOrAddPen(DrawingDocument& document, std::uint16_t dash, std::uint16_t width,
                                          std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const PenEntry wanted{1, red, green, blue, dash, width, 0};
    auto& table = document.penTable;
    Position e = FindFirst(table, [&](const PenEntry& p) { return SamePen(p, wanted); });
    if (!e) {
        e = FindFirst(table, [](const PenEntry& p) { return p.inUse == 0; });
        if (!e) {
            return std::nullopt;
        }
        table[*e] = wanted;
    }
    RealiseEntry<Pens>(document, *e);
    return static_cast<std::uint16_t>(*e + 1);
}

void ReclaimStyles(DrawingDocument& document) {
    CountDocumentUsers<Fonts, Brushes, Pens>(document);
    FreeUnused<Fonts>(document);
    FreeUnused<Brushes>(document);
    FreeUnused<Pens>(document);
}

void BeginStyleReclaim(DrawingDocument& document) {
    ZeroUseCounts<Fonts>(document);
    ZeroUseCounts<Brushes>(document);
    ZeroUseCounts<Pens>(document);
}

void CountStyleUsers(DrawingDocument& document, const DrawObject& object) {
    CountUser<Fonts>(document, object);
    CountUser<Brushes>(document, object);
    CountUser<Pens>(document, object);
    if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
        CountListUsers<Fonts, Brushes, Pens>(document, symbol->children);
    }
}

void FinishStyleReclaim(DrawingDocument& document) {
    FreeUnused<Fonts>(document);
    FreeUnused<Brushes>(document);
    FreeUnused<Pens>(document);
}

void ReclaimFonts(DrawingDocument& document) {
    Reclaim<Fonts>(document);
}
void ReclaimBrushes(DrawingDocument& document) {
    Reclaim<Brushes>(document);
}
void ReclaimPens(DrawingDocument& document) {
    Reclaim<Pens>(document);
}

namespace {

void RealiseFonts(DrawingDocument& document) {
    const bool anyInUse =
        FindFirst(document.fontTable, [](const FontEntry& e) { return e.inUse(); }).has_value();
    RealiseAll<Fonts>(document);
    if (!anyInUse) {
        document.currentFont.faceName = MakeFaceName("Helv");
        document.currentFont.pointSize = 10;
        document.currentFont.styleBits = 0;
        document.currentFont.charSet = 0;
    }
}

} // namespace

void RebuildFonts(DrawingDocument& document) {
    RealiseFonts(document);
    Reclaim<Fonts>(document);
}

void RebuildPens(DrawingDocument& document) {
    RealiseAll<Pens>(document);
    Reclaim<Pens>(document);
}

void RebuildBrushes(DrawingDocument& document) {
    RealiseAll<Brushes>(document);
    Reclaim<Brushes>(document);
}

// What the three rebuilds do, the use of all three tables counted in one walk over the objects.
void RebuildStyles(DrawingDocument& document) {
    RealiseFonts(document);
    RealiseAll<Pens>(document);
    RealiseAll<Brushes>(document);
    CountDocumentUsers<Fonts, Brushes, Pens>(document);
    FreeUnused<Fonts>(document);
    FreeUnused<Pens>(document);
    FreeUnused<Brushes>(document);
}

} // namespace quillet::model
