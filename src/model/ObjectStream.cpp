#include "model/ObjectStream.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/ObjectRecordCodec.h"
#include "model/StyleEntryCodec.h"
#include "model/StyleTables.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <string>

namespace quillet::model {

namespace {

bool InRange(std::uint16_t index1Based) {
    return index1Based >= 1 && index1Based <= kStyleTableSize;
}

// The style values a record carries: those of the shared entry that realises the style, or the
// document's own entry when it has no shared slot. Zeros for index 0, as meaningless filler.
PenEntry StreamPenEntry(const DrawingDocument& d, std::uint16_t pen) {
    if (const PenEntry* shared = SharedPenEntry(d, pen)) {
        return *shared;
    }
    return InRange(pen) && d.penTable[pen - 1u].inUse ? d.penTable[pen - 1u] : PenEntry{};
}

BrushEntry StreamBrushEntry(const DrawingDocument& d, std::uint16_t fill) {
    if (const BrushEntry* shared = SharedBrushEntry(d, fill)) {
        return *shared;
    }
    return InRange(fill) && d.brushTable[fill - 1u].inUse ? d.brushTable[fill - 1u] : BrushEntry{};
}

// A Text's font always travels with a real face: a font index that names nothing falls back to
// the document's current font.
FontEntry StreamFontEntry(const DrawingDocument& d, std::uint16_t font) {
    if (const FontEntry* shared = SharedFontEntry(d, font)) {
        return *shared;
    }
    if (font < kStyleTableSize && d.fontTable[font].inUse()) {
        return d.fontTable[font];
    }
    FontEntry e;
    e.faceName = d.currentFont.faceName;
    e.pointSize = d.currentFont.pointSize;
    e.styleBits = d.currentFont.styleBits;
    e.pitchAndFamily = d.currentFont.pitchAndFamily;
    e.charSet = d.currentFont.charSet;
    return e;
}

// The bytes of the style entries a record of the type carries, by type word (a table: the
// writers size every record).
constexpr std::size_t StyleBytesSizeOf(ObjectType type) {
    switch (StylesCarried(type)) {
    case StreamStyles::None:
        return 0;
    case StreamStyles::Pen:
        return kPenEntrySize;
    case StreamStyles::Font:
        return kFontEntrySize;
    case StreamStyles::PenAndBrush:
        return kPenEntrySize + kBrushEntrySize;
    }
    return 0;
}
constexpr std::size_t kTypeWords = static_cast<std::size_t>(ObjectType::Metafile) + 1;
constexpr auto kStyleBytesSizes = [] {
    std::array<std::uint8_t, kTypeWords> sizes{};
    for (std::size_t t = 0; t < kTypeWords; ++t) {
        sizes[t] = static_cast<std::uint8_t>(StyleBytesSizeOf(static_cast<ObjectType>(t)));
    }
    return sizes;
}();
std::size_t StyleBytesSize(ObjectType type) {
    const auto t = static_cast<std::size_t>(type);
    return t < kTypeWords ? kStyleBytesSizes[t] : 0;
}

// The bytes of the style entries a write carries, each index encoded once: an entry's values
// depend only on the document, which does not change while its objects are written.
class StyleBytes {
public:
    explicit StyleBytes(const DrawingDocument& d) : m_d(d) {}

    // Stores the object's entries through a cursor with room for StyleBytesSize(o.type) bytes;
    // returns the cursor past them.
    FieldCursor put(FieldCursor out, const DrawObject& o) {
        switch (StylesCarried(o.type)) {
        case StreamStyles::None:
            break;
        case StreamStyles::Pen:
            out.bytes(pen(o.pen));
            break;
        case StreamStyles::Font:
            out.bytes(font(o.pen));
            break;
        case StreamStyles::PenAndBrush:
            out.bytes(pen(o.pen));
            out.bytes(brush(o.fill));
            break;
        }
        return out;
    }

private:
    static constexpr std::size_t kIndexes = kStyleTableSize + 1;
    template <std::size_t N> struct Encoded {
        std::array<std::uint8_t, N> bytes{};
        bool known = false;
    };

    // The bytes of an index's entry: those encoded the first time (an index past the table is
    // encoded every time, into the slot past the others). Kept out of the writers' loop, which
    // comes here once an index.
    template <std::size_t N, class Entry, class PutEntry>
    [[gnu::noinline]] static const std::array<std::uint8_t, N>&
    encoded(std::array<Encoded<N>, kIndexes + 1>& slots, std::uint16_t index, Entry entry,
            PutEntry putEntry) {
        Encoded<N>& slot = slots[std::min<std::size_t>(index, kIndexes)];
        if (!slot.known) {
            putEntry(FieldCursor(slot.bytes.data(), N), entry(index));
            slot.known = index < kIndexes;
        }
        return slot.bytes;
    }
    const std::array<std::uint8_t, kPenEntrySize>& pen(std::uint16_t index) {
        if (index < kIndexes && m_pens[index].known) {
            return m_pens[index].bytes;
        }
        return encoded(
            m_pens, index, [&](std::uint16_t i) { return i != 0 ? StreamPenEntry(m_d, i) : PenEntry{}; },
            PutPenEntry);
    }
    const std::array<std::uint8_t, kBrushEntrySize>& brush(std::uint16_t index) {
        if (index < kIndexes && m_brushes[index].known) {
            return m_brushes[index].bytes;
        }
        return encoded(
            m_brushes, index,
            [&](std::uint16_t i) { return i != 0 ? StreamBrushEntry(m_d, i) : BrushEntry{}; }, PutBrushEntry);
    }
    const std::array<std::uint8_t, kFontEntrySize>& font(std::uint16_t index) {
        if (index < kIndexes && m_fonts[index].known) {
            return m_fonts[index].bytes;
        }
        return encoded(
            m_fonts, index, [&](std::uint16_t i) { return StreamFontEntry(m_d, i); }, PutFontEntry);
    }

    const DrawingDocument& m_d;
    std::array<Encoded<kPenEntrySize>, kIndexes + 1> m_pens{};
    std::array<Encoded<kBrushEntrySize>, kIndexes + 1> m_brushes{};
    std::array<Encoded<kFontEntrySize>, kIndexes + 1> m_fonts{};
};

// Writes the records of the list (every object, or only the selected ones), each sized first and
// stored at once. Bounded, it counts what it writes in found and stops before a record that would
// take the run past its limit.
template <bool Bounded = false>
void WriteStreamList(RecordRun& out, StyleBytes& styles, bool all, std::int16_t dx, std::int16_t dy,
                     const ObjectList& list, SelectedWrite* found = nullptr) {
    std::size_t lastHeaderAt = 0;
    std::size_t written = 0;
    ListHandleWords handles;
    bool unselectedSeen = false;
    for (const DrawObject& object : list) {
        if (!all && object.selected == 0) {
            unselectedSeen = true;
            handles.advance();
            continue;
        }
        // A symbol's record is followed by its children's.
        const bool fits = !Bounded || object.type != ObjectType::Symbol || out.fits(SerializedSize(object));
        const std::size_t at = out.position();
        const FieldCursor tail = fits ? WriteRecord(out, object, handles.words(object.handles), dx, dy,
                                                    StyleBytesSize(object.type))
                                      : FieldCursor();
        if constexpr (Bounded) {
            if (!tail) {
                found->complete = false;
                return;
            }
            ++found->objects;
            found->inFront = found->inFront && !unselectedSeen;
        }
        handles.advance();
        lastHeaderAt = at;
        const FieldCursor end = styles.put(tail, object);
        assert(end.left() == 0);
        static_cast<void>(end);
        if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
            WriteStreamList(out, styles, true, 0, 0, symbol->children);
        }
        ++written;
    }
    if (written > 0) {
        out.patchU16(lastHeaderAt + 16, 0);
    }
}

// The style indexes of a record without entries for them: kept only while they name an entry
// in use in the target, so that no index ever names a free entry.
std::uint16_t KeptBrushIndex(const DrawingDocument& d, std::uint16_t fill) {
    return InRange(fill) && d.brushTable[fill - 1u].inUse ? fill : 0;
}
std::uint16_t KeptPenIndex(const DrawingDocument& d, std::uint16_t pen) {
    return InRange(pen) && d.penTable[pen - 1u].inUse ? pen : 0;
}

// The index FindOrAdd gave for a style's values, kept for the rest of one read: while records are
// read only these calls change the tables, and a second call with the same values finds the entry
// the first one found or added, so the answer is the same without the search.
class StyleMemo {
public:
    std::optional<std::uint16_t> find(std::uint64_t key) const {
        const Slot& slot = m_slots[SlotOf(key)];
        if (slot.used && slot.key == key) {
            return slot.index;
        }
        return std::nullopt;
    }
    void keep(std::uint64_t key, std::uint16_t index) { m_slots[SlotOf(key)] = {key, index, true}; }

private:
    // The top bits of a multiplicative hash: a multiplication per record rather than a division.
    static constexpr int kSlotBits = 6;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static std::size_t SlotOf(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
    }
    struct Slot {
        std::uint64_t key = 0;
        std::uint16_t index = 0;
        bool used = false;
    };
    std::array<Slot, kSlots> m_slots{};
};

// The values FindOrAddPen and FindOrAddBrush look for, as one number, from a stored entry at p: a
// pen's colour, dash and width (bytes 1 to 7), a brush's colour and hatch (bytes 1 to 5).
std::uint64_t PenKeyAt(const std::uint8_t* p) {
    return std::uint64_t{p[1]} | std::uint64_t{p[2]} << 8 | std::uint64_t{p[3]} << 16 |
           std::uint64_t{p[4]} << 24 | std::uint64_t{p[5]} << 32 | std::uint64_t{p[6]} << 40 |
           std::uint64_t{p[7]} << 48;
}
std::uint64_t BrushKeyAt(const std::uint8_t* p) {
    return std::uint64_t{p[1]} | std::uint64_t{p[2]} << 8 | std::uint64_t{p[3]} << 16 |
           std::uint64_t{p[4]} << 24 | std::uint64_t{p[5]} << 32;
}

// The font entry the last Text record carried and the index found for it: texts mostly carry
// one font, and the same bytes find the same entry for the rest of one read.
struct LastFont {
    std::array<std::uint8_t, kFontEntrySize> bytes{};
    std::uint16_t index = 0;
    bool known = false;
};

class StreamReader {
public:
    StreamReader(ByteReader& in, DrawingDocument& target, const StreamReadOptions& options)
        : m_in(in), m_target(target), m_options(options), m_arena(options.blocks) {}

    // Reads one list into out (appending), records to the next word 0. inList: the list being
    // read, or members put in its place, rather than a symbol's children.
    bool readList(ObjectList& out, std::uint16_t selectedValue, int depth, bool inList) {
        for (;;) {
            const std::size_t headerAt = m_in.position();
            const RawHeader header = ReadRawHeader(m_in);
            if (!m_in.ok()) {
                return false;
            }
            auto object = makeObject(header, depth == 0 && inList);
            if (!object) {
                return unknownType(headerAt, header);
            }
            if (!readBody(*object, selectedValue)) {
                return false;
            }
            if (auto* symbol = object->tryAs<SymbolGeometry>()) {
                if (!readSymbol(out, std::move(object), *symbol, headerAt, selectedValue, depth, inList)) {
                    return false;
                }
            } else {
                push(out, std::move(object), inList);
            }
            if (header.handles.next == 0) {
                return true;
            }
        }
    }

    // Reads the top-level records over the objects from first on, one record to an object, as
    // readList would read them (plain symbols, no hooks). filled counts the objects read.
    bool readOver(ObjectList::iterator first, std::size_t count, std::size_t& filled,
                  ReadOverWatcher* watcher) {
        for (ObjectList::iterator it = first;; ++it) {
            const std::size_t headerAt = m_in.position();
            const RawHeader header = ReadRawHeader(m_in);
            if (!m_in.ok()) {
                return false;
            }
            if (filled == count) {
                m_in.failAt(headerAt, "more objects than were given to read them into");
                return false;
            }
            DrawObject& object = *it;
            if (watcher != nullptr) {
                watcher->before(object);
            }
            if (!ResetFromHeader(object, header)) {
                return unknownType(headerAt, header);
            }
            if (!readBody(object, m_options.selectedValue)) {
                return false;
            }
            ++filled;
            if (auto* symbol = object.tryAs<SymbolGeometry>()) {
                if (!readChildren(*symbol, headerAt, 0)) {
                    return false;
                }
            }
            if (watcher != nullptr) {
                watcher->after(object);
            }
            if (header.handles.next == 0) {
                return true;
            }
        }
    }

private:
    // A new object for the header, or one to reuse for a top-level record while there are any.
    ObjectPtr makeObject(const RawHeader& header, bool topLevel) {
        ObjectList* reuse = m_options.reuse;
        if (!topLevel || reuse == nullptr || reuse->empty()) {
            return ObjectFromHeader(header, m_arena);
        }
        ObjectPtr object = reuse->popFront();
        return ResetFromHeader(*object, header) ? std::move(object) : nullptr;
    }

    bool unknownType(std::size_t headerAt, const RawHeader& header) {
        m_in.failAt(headerAt, "unknown object type " + std::to_string(header.type));
        return false;
    }

    // The fields after the header of an object just made from it.
    bool readBody(DrawObject& object, std::uint16_t selectedValue) {
        object.selected = selectedValue;
        object.handles = {};
        return ReadPayload(m_in, object, &m_arena) && readStyles(object);
    }

    bool depthAllowed(const SymbolGeometry& symbol, std::size_t headerAt, int depth) {
        if (symbol.childrenWord != 0 && depth + 1 > kMaxSymbolDepth) {
            m_in.failAt(headerAt,
                        "symbols are nested deeper than " + std::to_string(kMaxSymbolDepth) + " levels");
            return false;
        }
        return true;
    }

    // A symbol's children into its own list (not for a dissolved symbol).
    bool readChildren(SymbolGeometry& symbol, std::size_t headerAt, int depth) {
        if (!depthAllowed(symbol, headerAt, depth)) {
            return false;
        }
        const bool hasChildren = symbol.childrenWord != 0;
        symbol.childrenWord = 0;
        return !hasChildren || readList(symbol.children, 0, depth + 1, false);
    }

    bool readSymbol(ObjectList& out, ObjectPtr object, SymbolGeometry& symbol, std::size_t headerAt,
                    std::uint16_t selectedValue, int depth, bool inList) {
        if (!depthAllowed(symbol, headerAt, depth)) {
            return false;
        }
        if (m_options.pasteMethod == PasteMethod::SeparateObjects) {
            // The members take the symbol's place in the list being built.
            return symbol.childrenWord == 0 || readList(out, selectedValue, depth + 1, inList);
        }
        if (m_options.hooks && !m_options.hooks->acceptSymbol(*object)) {
            m_in.failAt(headerAt, std::string(kCircularSymbolMessage));
            return false;
        }
        if (!readChildren(symbol, headerAt, depth)) {
            return false;
        }
        if (m_options.hooks) {
            m_options.hooks->symbolRead(*object, inList);
        }
        push(out, std::move(object), inList);
        return true;
    }

    void push(ObjectList& out, ObjectPtr&& object, bool inList) {
        out.pushBack(std::move(object));
        if (inList && m_options.watcher != nullptr) {
            m_options.watcher->read(out.back());
        }
    }

    bool readStyles(DrawObject& o) {
        switch (StylesCarried(o.type)) {
        case StreamStyles::None:
            o.pen = KeptPenIndex(m_target, o.pen);
            o.fill = KeptBrushIndex(m_target, o.fill);
            return true;
        case StreamStyles::Pen:
            o.fill = KeptBrushIndex(m_target, o.fill);
            return readPen(o);
        case StreamStyles::Font:
            o.fill = KeptBrushIndex(m_target, o.fill);
            return readFont(o);
        case StreamStyles::PenAndBrush:
            return readPen(o) && readBrush(o);
        }
        return true;
    }

    bool readPen(DrawObject& o) {
        const std::size_t at = m_in.position();
        const std::uint8_t* p = m_in.take(kPenEntrySize, "a pen entry");
        if (!p) {
            return false;
        }
        if (o.pen == 0) {
            return true;
        }
        return remembered(m_pens, PenKeyAt(p), at, "line", o.pen, [&] {
            const PenEntry e = PenEntryAt(p);
            return FindOrAddPen(m_target, e.dash, e.width, e.red, e.green, e.blue);
        });
    }

    bool readBrush(DrawObject& o) {
        const std::size_t at = m_in.position();
        const std::uint8_t* p = m_in.take(kBrushEntrySize, "a brush entry");
        if (!p) {
            return false;
        }
        if (o.fill == 0) {
            return true;
        }
        return remembered(m_brushes, BrushKeyAt(p), at, "fill", o.fill, [&] {
            const BrushEntry e = BrushEntryAt(p);
            return FindOrAddBrush(m_target, 0, e.hatch, e.red, e.green, e.blue);
        });
    }

    bool readFont(DrawObject& o) {
        const std::size_t at = m_in.position();
        const std::uint8_t* p = m_in.takeIfThere(kFontEntrySize, "a font entry");
        if (p != nullptr && m_lastFont.known &&
            std::equal(m_lastFont.bytes.begin(), m_lastFont.bytes.end(), p)) {
            o.pen = m_lastFont.index;
            return true;
        }
        const FontEntry e = p != nullptr ? FontEntryAt(p) : ReadFontEntry(m_in);
        if (!m_in.ok()) {
            return false;
        }
        if (!e.inUse()) {
            m_in.failAt(at, "a text names a font without a face name");
            return false;
        }
        const auto index = FindOrAddFont(m_target, FaceNameString(e.faceName), e.pointSize, e.styleBits,
                                         e.pitchAndFamily, e.charSet);
        if (!found(index, at, "font", o.pen)) {
            return false;
        }
        if (p != nullptr) {
            std::copy_n(p, kFontEntrySize, m_lastFont.bytes.begin());
            m_lastFont.index = *index;
            m_lastFont.known = true;
        }
        return true;
    }

    // The index of a style with the values of key: the one memo kept for them, else what findOrAdd
    // gives, kept for the next record with the same values.
    template <class FindOrAdd>
    bool remembered(StyleMemo& memo, std::uint64_t key, std::size_t at, std::string_view kind,
                    std::uint16_t& into, FindOrAdd findOrAdd) {
        if (const auto known = memo.find(key)) {
            into = *known;
            return true;
        }
        const std::optional<std::uint16_t> index = findOrAdd();
        if (index) {
            memo.keep(key, *index);
        }
        return found(index, at, kind, into);
    }

    bool found(std::optional<std::uint16_t> index, std::size_t at, std::string_view kind,
               std::uint16_t& into) {
        if (!index) {
            m_in.failAt(at, "the drawing already holds 256 " + std::string(kind) + " styles");
            return false;
        }
        into = *index;
        return true;
    }

    ByteReader& m_in;
    DrawingDocument& m_target;
    const StreamReadOptions& m_options;
    StyleMemo m_pens;
    StyleMemo m_brushes;
    LastFont m_lastFont;
    ObjectArena m_arena; // the objects read, in stream order
};

} // namespace

void ReadBoundsWatcher::read(const DrawObject& object) {
    const Rect r = ObjectBounds(object);
    m_bounds = m_bounds ? Enclosing(*m_bounds, r) : r;
}

void WriteObjectStream(ByteWriter& out, const DrawingDocument& document, bool all, std::int16_t dx,
                       std::int16_t dy, const ObjectList& list) {
    StyleBytes styles(document);
    RecordRun run(out);
    WriteStreamList(run, styles, all, dx, dy, list);
}

SelectedWrite WriteSelectedObjects(ByteWriter& out, const DrawingDocument& document, const ObjectList& list,
                                   std::size_t limit) {
    StyleBytes styles(document);
    SelectedWrite found;
    RecordRun run(out, limit);
    WriteStreamList<true>(run, styles, false, 0, 0, list, &found);
    return found;
}

Expected<ObjectList> ReadObjectStream(ByteReader& in, DrawingDocument& target,
                                      const StreamReadOptions& options) {
    ObjectList list;
    StreamReader reader(in, target, options);
    if (!reader.readList(list, options.selectedValue, 0, true)) {
        return in.error();
    }
    return list;
}

Expected<std::size_t> ReadObjectStreamOver(ByteReader& in, DrawingDocument& target,
                                           ObjectList::iterator first, std::size_t count,
                                           std::uint16_t selectedValue, ReadOverWatcher* watcher) {
    StreamReadOptions options;
    options.selectedValue = selectedValue;
    StreamReader reader(in, target, options);
    std::size_t filled = 0;
    if (!reader.readOver(first, count, filled, watcher)) {
        return in.error();
    }
    return filled;
}

} // namespace quillet::model
