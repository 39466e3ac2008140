#include "model/ObjectStream.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectRecordCodec.h"
#include "model/StyleEntryCodec.h"
#include "model/StyleTables.h"

#include <string>

namespace quillet::model {

namespace {

enum class StreamStyles { None, Pen, Font, PenAndBrush };

StreamStyles StylesCarried(ObjectType type) {
    switch (type) {
    case ObjectType::Line:
    case ObjectType::Arc:
    case ObjectType::Segment:
    case ObjectType::Bezier:
    case ObjectType::OpenCurve:
        return StreamStyles::Pen;
    case ObjectType::Text:
        return StreamStyles::Font;
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
    case ObjectType::Pie:
    case ObjectType::Polygon:
    case ObjectType::ClosedCurve:
        return StreamStyles::PenAndBrush;
    case ObjectType::Bitmap:
    case ObjectType::Symbol:
    case ObjectType::Metafile:
        return StreamStyles::None;
    }
    return StreamStyles::None;
}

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

void WriteStyles(ByteWriter& out, const DrawingDocument& d, const DrawObject& o) {
    switch (StylesCarried(o.type)) {
    case StreamStyles::None:
        break;
    case StreamStyles::Pen:
        WritePenEntry(out, o.pen != 0 ? StreamPenEntry(d, o.pen) : PenEntry{});
        break;
    case StreamStyles::Font:
        WriteFontEntry(out, StreamFontEntry(d, o.pen));
        break;
    case StreamStyles::PenAndBrush:
        WritePenEntry(out, o.pen != 0 ? StreamPenEntry(d, o.pen) : PenEntry{});
        WriteBrushEntry(out, o.fill != 0 ? StreamBrushEntry(d, o.fill) : BrushEntry{});
        break;
    }
}

void WriteStreamList(ByteWriter& out, const DrawingDocument& d, bool all, std::int16_t dx, std::int16_t dy,
                     const ObjectList& list) {
    std::size_t lastHeaderAt = 0;
    std::size_t written = 0;
    std::size_t i = 0;
    for (const DrawObject& object : list) {
        const std::size_t ordinal = i++;
        if (!all && object.selected == 0) {
            continue;
        }
        lastHeaderAt = out.position();
        StoredHandleWords words;
        words.geometry = NonZeroHandle(object.handles.geometry, ordinal);
        words.next = NonZeroHandle(object.handles.next, ordinal + 1);
        words.prev = ordinal == 0 ? 0 : NonZeroHandle(object.handles.prev, ordinal + 0x100);
        WriteHeader(out, object, words);
        WritePayload(out, object, dx, dy);
        WriteStyles(out, d, object);
        if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
            WriteStreamList(out, d, true, 0, 0, symbol->children);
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

class StreamReader {
public:
    StreamReader(ByteReader& in, DrawingDocument& target, const StreamReadOptions& options)
        : m_in(in), m_target(target), m_options(options) {}

    // Reads one list into out (appending), records to the next word 0. inList: the list being
    // read, or members put in its place, rather than a symbol's children.
    bool readList(ObjectList& out, std::uint16_t selectedValue, int depth, bool inList) {
        for (;;) {
            const std::size_t headerAt = m_in.position();
            const RawHeader header = ReadRawHeader(m_in);
            if (!m_in.ok()) {
                return false;
            }
            auto object = ObjectFromHeader(header, m_arena);
            if (!object) {
                m_in.failAt(headerAt, "unknown object type " + std::to_string(header.type));
                return false;
            }
            object->selected = selectedValue;
            object->handles = {};
            if (!ReadPayload(m_in, *object) || !readStyles(*object)) {
                return false;
            }
            if (auto* symbol = object->tryAs<SymbolGeometry>()) {
                if (!readSymbol(out, std::move(object), *symbol, headerAt, selectedValue, depth, inList)) {
                    return false;
                }
            } else {
                out.pushBack(std::move(object));
            }
            if (header.handles.next == 0) {
                return true;
            }
        }
    }

private:
    bool readSymbol(ObjectList& out, ObjectPtr object, SymbolGeometry& symbol, std::size_t headerAt,
                    std::uint16_t selectedValue, int depth, bool inList) {
        const bool hasChildren = symbol.childrenWord != 0;
        if (hasChildren && depth + 1 > kMaxSymbolDepth) {
            m_in.failAt(headerAt,
                        "symbols are nested deeper than " + std::to_string(kMaxSymbolDepth) + " levels");
            return false;
        }
        if (m_options.pasteMethod == PasteMethod::SeparateObjects) {
            // The members take the symbol's place in the list being built.
            return !hasChildren || readList(out, selectedValue, depth + 1, inList);
        }
        if (m_options.hooks && !m_options.hooks->acceptSymbol(*object)) {
            m_in.failAt(headerAt, std::string(kCircularSymbolMessage));
            return false;
        }
        symbol.childrenWord = 0;
        if (hasChildren && !readList(symbol.children, 0, depth + 1, false)) {
            return false;
        }
        if (m_options.hooks) {
            m_options.hooks->symbolRead(*object, inList);
        }
        out.pushBack(std::move(object));
        return true;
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
        case StreamStyles::Font: {
            o.fill = KeptBrushIndex(m_target, o.fill);
            const std::size_t at = m_in.position();
            const FontEntry e = ReadFontEntry(m_in);
            if (!m_in.ok()) {
                return false;
            }
            if (!e.inUse()) {
                m_in.failAt(at, "a text names a font without a face name");
                return false;
            }
            const auto index = FindOrAddFont(m_target, FaceNameString(e.faceName), e.pointSize, e.styleBits,
                                             e.pitchAndFamily, e.charSet);
            return found(index, at, "font", o.pen);
        }
        case StreamStyles::PenAndBrush: {
            if (!readPen(o)) {
                return false;
            }
            const std::size_t at = m_in.position();
            const BrushEntry e = ReadBrushEntry(m_in);
            if (!m_in.ok()) {
                return false;
            }
            if (o.fill == 0) {
                return true;
            }
            return found(FindOrAddBrush(m_target, 0, e.hatch, e.red, e.green, e.blue), at, "fill", o.fill);
        }
        }
        return true;
    }

    bool readPen(DrawObject& o) {
        const std::size_t at = m_in.position();
        const PenEntry e = ReadPenEntry(m_in);
        if (!m_in.ok()) {
            return false;
        }
        if (o.pen == 0) {
            return true;
        }
        return found(FindOrAddPen(m_target, e.dash, e.width, e.red, e.green, e.blue), at, "line", o.pen);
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
    ObjectArena m_arena; // the objects read, in stream order
};

} // namespace

void WriteObjectStream(ByteWriter& out, const DrawingDocument& document, bool all, std::int16_t dx,
                       std::int16_t dy, const ObjectList& list) {
    WriteStreamList(out, document, all, dx, dy, list);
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

} // namespace quillet::model
