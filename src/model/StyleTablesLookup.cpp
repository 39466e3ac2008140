// The lookups that drawing, hit testing and the object stream make: from a style index to the
// shared entry and the realised object behind it. Every index and slot word is range-checked, since
// both may come from a file.
#include "model/StyleTables.h"

#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "model/StyleTablesDetail.h"

#include <array>
#include <cstddef>

namespace quillet::model {

namespace {

// The lookup takes two steps, and either can end in null: the document's entry at position must be
// in use, and its slot word must then land on a shared entry that is also in use. The caller picks
// the fallback for null.
template <class Entry, class Slot>
const Slot* SlotAt(const std::array<Entry, kStyleTableSize>& table,
                   const std::array<std::uint16_t, kStyleTableSize>& slotWords,
                   const std::array<Slot, kStyleTableSize>& shared, std::size_t position) {
    if (position >= table.size() || !detail::InUse(table[position])) {
        return nullptr;
    }
    // Read only after the position check, since position can equal kStyleTableSize, one past the
    // last slot word.
    const std::size_t slot = slotWords[position];
    return slot < shared.size() && detail::InUse(shared[slot].entry) ? &shared[slot] : nullptr;
}

// Brush and pen indexes are 1-based; index 0 maps past the end of the table.
std::size_t PositionOf(std::uint16_t oneBasedIndex) {
    // Index 1 gives position 0, while index 0 gives kStyleTableSize, which SlotAt turns into null.
    return oneBasedIndex == 0 ? kStyleTableSize : std::size_t{oneBasedIndex} - 1;
}

// Font indexes are 0-based, so the index is the position itself and font 0 is an ordinary entry.
const SharedFontSlot* FontSlot(const DrawingDocument& d, std::uint16_t fontIndex) {
    return SlotAt(d.fontTable, d.fontSlots, d.shared().fonts, fontIndex);
}
const SharedBrushSlot* BrushSlot(const DrawingDocument& d, std::uint16_t brushIndex) {
    return SlotAt(d.brushTable, d.brushSlots, d.shared().brushes, PositionOf(brushIndex));
}
const SharedPenSlot* PenSlot(const DrawingDocument& d, std::uint16_t penIndex) {
    return SlotAt(d.penTable, d.penSlots, d.shared().pens, PositionOf(penIndex));
}

} // namespace

RealisedHandle FontHandle(const DrawingDocument& document, std::uint16_t fontIndex) {
    const SharedFontSlot* slot = FontSlot(document, fontIndex);
    if (slot == nullptr) {
        return 0;
    }
    // In output mode there is no falling back to the screen font: after DeleteOutputFonts the
    // result is 0 until CreateOutputFonts runs again.
    return document.outputMode != 0 ? slot->outputFont : slot->screenFont;
}

RealisedHandle BrushHandle(const DrawingDocument& document, std::uint16_t brushIndex) {
    const SharedBrushSlot* slot = BrushSlot(document, brushIndex);
    // Brush 0, the transparent one, takes the same path as an unresolved index and gets the hollow
    // brush.
    return slot != nullptr ? slot->brush : document.shared().hollowBrush;
}

RealisedHandle PenHandle(const DrawingDocument& document, std::uint16_t penIndex) {
    const SharedPenSlot* slot = PenSlot(document, penIndex);
    if (slot == nullptr) {
        // Returned whether or not outputMode is set, before the choice between the two variants.
        return document.shared().defaultPen;
    }
    return document.outputMode != 0 ? slot->outputPen : slot->screenPen;
}

const FontEntry* SharedFontEntry(const DrawingDocument& document, std::uint16_t fontIndex) {
    const SharedFontSlot* slot = FontSlot(document, fontIndex);
    return slot != nullptr ? &slot->entry : nullptr;
}

const BrushEntry* SharedBrushEntry(const DrawingDocument& document, std::uint16_t brushIndex) {
    const SharedBrushSlot* slot = BrushSlot(document, brushIndex);
    return slot != nullptr ? &slot->entry : nullptr;
}

const PenEntry* SharedPenEntry(const DrawingDocument& document, std::uint16_t penIndex) {
    const SharedPenSlot* slot = PenSlot(document, penIndex);
    return slot != nullptr ? &slot->entry : nullptr;
}

// The width comes from the shared entry, so a document pen left without a shared slot also
// measures 0.
std::uint16_t PenWidth(const DrawingDocument& document, std::uint16_t penIndex) {
    const PenEntry* entry = SharedPenEntry(document, penIndex);
    return entry != nullptr ? entry->width : std::uint16_t{0};
}

} // namespace quillet::model
