#pragma once
// The parts of an object record that the drawing file and the object stream share: the 20-byte
// header and the payload (geometry block, then bitmap or metafile data).

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/ObjectArena.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quillet::model {

inline constexpr std::size_t kObjectHeaderSize = 20;
inline constexpr std::size_t kSymbolGeometrySize = 414;

struct RawHeader {
    std::uint16_t type = 0;
    std::uint16_t fill = 0;
    std::uint16_t lineEndings = 0;
    std::uint16_t pen = 0;
    std::uint16_t reserved = 0;
    std::uint16_t group = 0;
    std::uint16_t selected = 0;
    StoredHandleWords handles;
};

// The header at the reader's position (zeros, with the failure recorded, when it is short).
inline RawHeader ReadRawHeader(ByteReader& in) {
    RawHeader h;
    const std::uint8_t* p = in.take(kObjectHeaderSize, "an object header");
    if (!p) {
        return h;
    }
    h.type = LittleEndian16(p);
    h.fill = LittleEndian16(p + 2);
    h.lineEndings = LittleEndian16(p + 4);
    h.pen = LittleEndian16(p + 6);
    h.reserved = LittleEndian16(p + 8);
    h.group = LittleEndian16(p + 10);
    h.selected = LittleEndian16(p + 12);
    h.handles.geometry = LittleEndian16(p + 14);
    h.handles.next = LittleEndian16(p + 16);
    h.handles.prev = LittleEndian16(p + 18);
    return h;
}

// Writes the record (the header with the given handle words, then the payload as WritePayload
// writes it) and takes room for tail bytes after it, all at once: the cursor at the tail, or one
// at no room (and nothing written) when the whole would take the run past its limit.
FieldCursor WriteRecord(RecordRun& out, const DrawObject& object, const StoredHandleWords& words,
                        std::int16_t dx, std::int16_t dy, std::size_t tail = 0);

// A new object of the header's type with its fields and stored handle words; its geometry is
// still empty, made in the arena after the objects read before it. Null for a type no object uses;
// throws std::bad_alloc.
inline ObjectPtr ObjectFromHeader(const RawHeader& h, ObjectArena& arena) {
    const auto type = ObjectTypeFromWord(h.type);
    if (!type) {
        return nullptr;
    }
    auto object = arena.make(*type);
    object->fill = h.fill;
    object->lineEndings = h.lineEndings;
    object->pen = h.pen;
    object->reserved = h.reserved;
    object->group = h.group;
    object->selected = h.selected;
    object->handles = h.handles;
    return object;
}
// Makes an existing object what ObjectFromHeader would give for the header, keeping its node and,
// where the kind of geometry stays, the capacity of its points or characters. False (the object
// unchanged) for a type no object uses.
bool ResetFromHeader(DrawObject& object, const RawHeader& header);

// The payload with every coordinate shifted by (-dx, -dy) (the box words of every type, a
// Line's and an Arc's points, every point of a list). A Symbol's children word says whether
// children follow; the children themselves are not written.
void WritePayload(ByteWriter& out, const DrawObject& object, std::int16_t dx, std::int16_t dy);
// Reads the payload of the object's type into its geometry (not a Symbol's children). Nothing is
// allocated beyond what the input still holds; a point list that needs room takes it from the
// arena when one is given, right after the blocks made before. Returns in.ok().
bool ReadPayload(ByteReader& in, DrawObject& object, ObjectArena* arena = nullptr);

// A handle word to write: the stored one when it is nonzero, else a nonzero word of our own.
constexpr std::uint16_t NonZeroHandle(std::uint16_t stored, std::size_t ordinal) {
    if (stored != 0) {
        return stored;
    }
    // Even, nonzero words, as the handles of the original allocator look.
    return static_cast<std::uint16_t>(0x1000 + 4 * (ordinal % 0x3C00));
}

// The handle words of the records of a list, ordinal by ordinal from 0 (every object of the list
// counts, written or not): the stored words where nonzero, else NonZeroHandle's, the geometry word
// of the ordinal, the next word of the one after it and the previous word of the ordinal plus
// 0x100 (none for the first). Each word is stepped along instead of worked out per record.
class ListHandleWords {
public:
    std::size_t ordinal() const { return m_ordinal; }
    StoredHandleWords words(const StoredHandleWords& stored) const {
        StoredHandleWords w;
        w.geometry = stored.geometry != 0 ? stored.geometry : m_geometry;
        w.next = stored.next != 0 ? stored.next : m_next;
        w.prev = m_ordinal == 0 ? 0 : stored.prev != 0 ? stored.prev : m_prev;
        return w;
    }
    void advance() {
        ++m_ordinal;
        m_geometry = m_next;
        m_next = Stepped(m_next);
        m_prev = Stepped(m_prev);
    }

private:
    // The word of the next ordinal: 4 more, back to the first after 0x3C00 of them (the last is
    // 0xFFFC, so the step past it gives 0).
    static_assert(NonZeroHandle(0, 0x3C00 - 1) == 0xFFFC);
    static std::uint16_t Stepped(std::uint16_t word) {
        const auto next = static_cast<std::uint16_t>(word + 4);
        return next == 0 ? NonZeroHandle(0, 0) : next;
    }

    std::size_t m_ordinal = 0;
    std::uint16_t m_geometry = NonZeroHandle(0, 0);
    std::uint16_t m_next = NonZeroHandle(0, 1);
    std::uint16_t m_prev = NonZeroHandle(0, 0x100);
};

} // namespace quillet::model
