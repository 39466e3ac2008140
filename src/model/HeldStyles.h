#pragma once
// The styles of objects held outside their document (by an undo record) while the document's
// tables go on changing: noted by value when the objects leave, and found or added again when they
// come back, as a stream of the objects would carry them. The objects keep their style words
// meanwhile; an entry reclaimed or taken by another style in between is found again by value.

#include "model/StyleEntries.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet::model {

class DrawingDocument;
class DrawObject;

class HeldStyles {
public:
    // Notes the styles the object uses (a symbol's children too), by their values in the document.
    void note(const DrawingDocument& document, const DrawObject& object);
    // Finds or adds an entry in the document for every style noted, in the order they were first
    // noted (an index that still names the very style it named is kept). Returns the kind of style
    // ("line", "fill" or "font") whose table had no room, leaving the objects to keep their words.
    std::optional<std::string_view> resolve(DrawingDocument& document);
    // Gives the object (a symbol's children too) the indexes resolve found; the style words that
    // carry no entry are kept only while they name an entry in use.
    void apply(const DrawingDocument& document, DrawObject& object) const;

private:
    // Index 0 to 256 each have their own place; every index past the table shares the last.
    static constexpr std::size_t kPlaces = 258;
    template <class Entry> struct Kind {
        std::array<bool, kPlaces> noted{};
        std::array<std::uint16_t, kPlaces> resolved{};
        std::vector<std::pair<std::uint16_t, Entry>> order; // index and values, first noted first
    };
    void noteObject(const DrawingDocument& document, const DrawObject& object);
    void applyObject(const DrawingDocument& document, DrawObject& object) const;

    Kind<PenEntry> m_pens;
    Kind<BrushEntry> m_brushes;
    Kind<FontEntry> m_fonts;
};

} // namespace quillet::model
