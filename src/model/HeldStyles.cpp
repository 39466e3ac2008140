#include "model/HeldStyles.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectStream.h"
#include "model/StyleTables.h"

namespace quillet::model {

namespace {

constexpr std::size_t kPastTheTable = 257;

std::size_t PlaceOf(std::uint16_t index) {
    return index <= kStyleTableSize ? index : kPastTheTable;
}

bool InRange(std::uint16_t index1Based) {
    return index1Based >= 1 && index1Based <= kStyleTableSize;
}

// The values a stream of the object would carry for each style word (zeros for an index that
// names no entry; for a Text, the current font).
PenEntry PenValues(const DrawingDocument& d, std::uint16_t pen) {
    return InRange(pen) && d.penTable[pen - 1u].inUse ? d.penTable[pen - 1u] : PenEntry{};
}

BrushEntry BrushValues(const DrawingDocument& d, std::uint16_t fill) {
    return InRange(fill) && d.brushTable[fill - 1u].inUse ? d.brushTable[fill - 1u] : BrushEntry{};
}

FontEntry FontValues(const DrawingDocument& d, std::uint16_t font) {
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

template <class Kind, class Values> void Note(Kind& kind, std::uint16_t index, Values values) {
    const std::size_t place = PlaceOf(index);
    if (!kind.noted[place]) {
        kind.noted[place] = true;
        kind.order.emplace_back(index, values(index));
    }
}

std::uint16_t KeptBrushIndex(const DrawingDocument& d, std::uint16_t fill) {
    return InRange(fill) && d.brushTable[fill - 1u].inUse ? fill : 0;
}

std::uint16_t KeptPenIndex(const DrawingDocument& d, std::uint16_t pen) {
    return InRange(pen) && d.penTable[pen - 1u].inUse ? pen : 0;
}

} // namespace

void HeldStyles::note(const DrawingDocument& document, const DrawObject& object) {
    noteObject(document, object);
    if (const auto* symbol = object.tryAs<SymbolGeometry>()) {
        for (const DrawObject& child : symbol->children) {
            note(document, child);
        }
    }
}

void HeldStyles::noteObject(const DrawingDocument& document, const DrawObject& object) {
    const auto pens = [&](std::uint16_t i) { return PenValues(document, i); };
    switch (StylesCarried(object.type)) {
    case StreamStyles::None:
        break;
    case StreamStyles::Pen:
        if (object.pen != 0) {
            Note(m_pens, object.pen, pens);
        }
        break;
    case StreamStyles::Font:
        Note(m_fonts, object.pen, [&](std::uint16_t i) { return FontValues(document, i); });
        break;
    case StreamStyles::PenAndBrush:
        if (object.pen != 0) {
            Note(m_pens, object.pen, pens);
        }
        if (object.fill != 0) {
            Note(m_brushes, object.fill, [&](std::uint16_t i) { return BrushValues(document, i); });
        }
        break;
    }
}

std::optional<std::string_view> HeldStyles::resolve(DrawingDocument& document) {
    for (const auto& [index, e] : m_pens.order) {
        const auto found = FindOrAddPen(document, e.dash, e.width, e.red, e.green, e.blue);
        if (!found) {
            return "line";
        }
        m_pens.resolved[PlaceOf(index)] = *found;
    }
    for (const auto& [index, e] : m_brushes.order) {
        const auto found = FindOrAddBrush(document, 0, e.hatch, e.red, e.green, e.blue);
        if (!found) {
            return "fill";
        }
        m_brushes.resolved[PlaceOf(index)] = *found;
    }
    for (const auto& [index, e] : m_fonts.order) {
        const auto found = e.inUse() ? FindOrAddFont(document, FaceNameString(e.faceName), e.pointSize,
                                                     e.styleBits, e.pitchAndFamily, e.charSet)
                                     : std::nullopt;
        if (!found) {
            return "font";
        }
        m_fonts.resolved[PlaceOf(index)] = *found;
    }
    return std::nullopt;
}

void HeldStyles::apply(const DrawingDocument& document, DrawObject& object) const {
    applyObject(document, object);
    if (auto* symbol = object.tryAs<SymbolGeometry>()) {
        for (DrawObject& child : symbol->children) {
            apply(document, child);
            child.selected = 0;
        }
    }
}

void HeldStyles::applyObject(const DrawingDocument& document, DrawObject& object) const {
    switch (StylesCarried(object.type)) {
    case StreamStyles::None:
        object.pen = KeptPenIndex(document, object.pen);
        object.fill = KeptBrushIndex(document, object.fill);
        break;
    case StreamStyles::Pen:
        object.fill = KeptBrushIndex(document, object.fill);
        if (object.pen != 0) {
            object.pen = m_pens.resolved[PlaceOf(object.pen)];
        }
        break;
    case StreamStyles::Font:
        object.fill = KeptBrushIndex(document, object.fill);
        object.pen = m_fonts.resolved[PlaceOf(object.pen)];
        break;
    case StreamStyles::PenAndBrush:
        if (object.pen != 0) {
            object.pen = m_pens.resolved[PlaceOf(object.pen)];
        }
        if (object.fill != 0) {
            object.fill = m_brushes.resolved[PlaceOf(object.fill)];
        }
        break;
    }
}

} // namespace quillet::model
