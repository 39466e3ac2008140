/*
 * Carries object styles by value across a time when the document's tables may change. note copies
 * the tables, resolve walks the objects and finds or adds each style they use in the document's
 * present tables, recording the new index under the old one, and apply rewrites the style words
 * from that record. The calls belong in that order, and apply is meant for objects that resolve
 * has walked with success, because a pen, brush or font index it did not meet maps to 0.
 */
#include "model/HeldStyles.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectStream.h"
#include "model/StyleTables.h"

namespace quillet::model {

namespace {

constexpr std::size_t kPastTheTable = 257;

// Gives the slot in Resolved for a style word: 256 has slot 256, while 257 and 40000 both get 257.
// They can share it because no index past the table names an entry, so they resolve to the same
// fallback value.
std::size_t PlaceOf(std::uint16_t index) {
    return index <= kStyleTableSize ? index : kPastTheTable;
}

// Pen and brush words count from 1, entry n being table[n - 1], and 0 names no entry. Font words
// count from 0 and are tested separately.
bool InRange(std::uint16_t index1Based) {
    return index1Based >= 1 && index1Based <= kStyleTableSize;
}

// Looks in the document's present table, not the noted copy, and goes by index alone without
// comparing values.
std::uint16_t KeptBrushIndex(const DrawingDocument& d, std::uint16_t fill) {
    return InRange(fill) && d.brushTable[fill - 1u].inUse ? fill : 0;
}

std::uint16_t KeptPenIndex(const DrawingDocument& d, std::uint16_t pen) {
    return InRange(pen) && d.penTable[pen - 1u].inUse ? pen : 0;
}

} // namespace

void HeldStyles::note(const DrawingDocument& document) {
    m_fontTable = document.fontTable;
    m_brushTable = document.brushTable;
    m_penTable = document.penTable;
    // Needed besides the tables because it stands in for a Text whose word names no font in use.
    m_currentFont = document.currentFont;
}

std::optional<std::string_view> HeldStyles::resolve(DrawingDocument& document, const ObjectList& objects) {
    // Results of an earlier call are dropped, since the document's tables may have changed and an
    // old index could now name another style. The noted tables stay, so resolve can run again from
    // the same note.
    m_pens = {};
    m_brushes = {};
    m_fonts = {};
    return resolveList(document, objects);
}

std::optional<std::string_view> HeldStyles::resolveList(DrawingDocument& document,
                                                        const ObjectList& objects) {
    for (const DrawObject& object : objects) {
        // The walk stops at the first style that finds no room; entries added before it are not
        // taken back.
        if (auto full = resolveObject(document, object)) {
            return full;
        }
        if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
            if (auto full = resolveList(document, symbol->children)) {
                return full;
            }
        }
    }
    return std::nullopt;
}

// The values a stream of the object would have carried when it left (zeros for an index that
// named no entry; for a Text, the current font), found or added once for each index.
std::optional<std::string_view> HeldStyles::resolveObject(DrawingDocument& document,
                                                          const DrawObject& object) {
    const auto pen = [&]() -> bool {
        const std::size_t place = PlaceOf(object.pen);
        // Word 0 means no pen and needs no entry; a known place was settled by an earlier object
        // with the same word.
        if (object.pen == 0 || m_pens.known[place]) {
            return true;
        }
        const PenEntry e = InRange(object.pen) && m_penTable[object.pen - 1u].inUse
                               ? m_penTable[object.pen - 1u]
                               : PenEntry{};
        const auto found = FindOrAddPen(document, e.dash, e.width, e.red, e.green, e.blue);
        // A place becomes known on success alone, so a failed lookup is never taken for a result.
        m_pens.known[place] = found.has_value();
        m_pens.index[place] = found.value_or(0);
        return found.has_value();
    };
    switch (StylesCarried(object.type)) {
    case StreamStyles::None:
        return std::nullopt;
    case StreamStyles::Pen:
        return pen() ? std::nullopt : std::optional<std::string_view>("line");
    case StreamStyles::Font: {
        const std::size_t place = PlaceOf(object.pen);
        if (m_fonts.known[place]) {
            return std::nullopt;
        }
        FontEntry e;
        // The font word indexes the table directly, so 0 is the first entry and 255 the last.
        if (object.pen < kStyleTableSize && m_fontTable[object.pen].inUse()) {
            e = m_fontTable[object.pen];
        } else {
            e.faceName = m_currentFont.faceName;
            e.pointSize = m_currentFont.pointSize;
            e.styleBits = m_currentFont.styleBits;
            e.pitchAndFamily = m_currentFont.pitchAndFamily;
            e.charSet = m_currentFont.charSet;
        }
        // When even the current font does not count as in use, nothing is looked up and the answer
        // is "font", the same as for a full table.
        const auto found = e.inUse() ? FindOrAddFont(document, FaceNameString(e.faceName), e.pointSize,
                                                     e.styleBits, e.pitchAndFamily, e.charSet)
                                     : std::nullopt;
        m_fonts.known[place] = found.has_value();
        m_fonts.index[place] = found.value_or(0);
        return found ? std::nullopt : std::optional<std::string_view>("font");
    }
    case StreamStyles::PenAndBrush: {
        if (!pen()) {
            return "line";
        }
        const std::size_t place = PlaceOf(object.fill);
        if (object.fill == 0 || m_brushes.known[place]) {
            return std::nullopt;
        }
        const BrushEntry e = InRange(object.fill) && m_brushTable[object.fill - 1u].inUse
                                 ? m_brushTable[object.fill - 1u]
                                 : BrushEntry{};
        const auto found = FindOrAddBrush(document, 0, e.hatch, e.red, e.green, e.blue);
        m_brushes.known[place] = found.has_value();
        m_brushes.index[place] = found.value_or(0);
        return found ? std::nullopt : std::optional<std::string_view>("fill");
    }
    }
    return std::nullopt;
}

void HeldStyles::apply(const DrawingDocument& document, DrawObject& object) const {
    applyObject(document, object);
    if (auto* symbol = object.tryAs<SymbolGeometry>()) {
        for (DrawObject& child : symbol->children) {
            // Calls apply rather than applyObject, so symbols within symbols are followed to any
            // depth, as in resolveList. Children come back unselected; the selected word of the
            // outermost object is left to the caller.
            apply(document, child);
            child.selected = 0;
        }
    }
}

// Words that StylesCarried covers are translated through the resolved indexes: if pen 5 was found
// again at 9, the object gets 9. The remaining words were never resolved and go through the Kept
// functions.
void HeldStyles::applyObject(const DrawingDocument& document, DrawObject& object) const {
    switch (StylesCarried(object.type)) {
    case StreamStyles::None:
        object.pen = KeptPenIndex(document, object.pen);
        object.fill = KeptBrushIndex(document, object.fill);
        break;
    case StreamStyles::Pen:
        object.fill = KeptBrushIndex(document, object.fill);
        if (object.pen != 0) {
            object.pen = m_pens.index[PlaceOf(object.pen)];
        }
        break;
    case StreamStyles::Font:
        object.fill = KeptBrushIndex(document, object.fill);
        // There is no test for 0 as with pens, because font word 0 names a real entry and must be
        // translated too.
        object.pen = m_fonts.index[PlaceOf(object.pen)];
        break;
    case StreamStyles::PenAndBrush:
        if (object.pen != 0) {
            object.pen = m_pens.index[PlaceOf(object.pen)];
        }
        if (object.fill != 0) {
            object.fill = m_brushes.index[PlaceOf(object.fill)];
        }
        break;
    }
}

} // namespace quillet::model
