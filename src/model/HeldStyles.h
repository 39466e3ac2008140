#pragma once
// The styles of objects held outside their document (by an undo record) while the document's
// tables go on changing: noted by value when the objects leave, and found or added again when they
// come back, as a stream of the objects would carry them (the tables are noted whole when the
// objects leave, which costs no walk over them). The objects keep their style words
// meanwhile; an entry reclaimed or taken by another style in between is found again by value.

#include "model/StyleEntries.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet::model {

class DrawingDocument;
class DrawObject;
class ObjectList;

class HeldStyles {
public:
    // Notes the document's style tables as they are when the objects leave it.
    void note(const DrawingDocument& document);
    // Finds or adds an entry in the document for every style the objects use, in the order a walk
    // over them front to back first meets it (symbols' children with their symbol). Returns the
    // kind of style ("line", "fill" or "font") whose table had no room; the objects keep their
    // words either way.
    std::optional<std::string_view> resolve(DrawingDocument& document, const ObjectList& objects);
    // Gives the object (a symbol's children too) the indexes resolve found; the style words that
    // carry no entry are kept only while they name an entry in use.
    void apply(const DrawingDocument& document, DrawObject& object) const;

private:
    // Index 0 to 256 each have their own place; every index past the table shares the last.
    static constexpr std::size_t kPlaces = 258;
    struct Resolved {
        std::array<bool, kPlaces> known{};
        std::array<std::uint16_t, kPlaces> index{};
    };
    std::optional<std::string_view> resolveList(DrawingDocument& document, const ObjectList& objects);
    std::optional<std::string_view> resolveObject(DrawingDocument& document, const DrawObject& object);
    void applyObject(const DrawingDocument& document, DrawObject& object) const;

    std::array<FontEntry, 256> m_fontTable{};
    std::array<BrushEntry, 256> m_brushTable{};
    std::array<PenEntry, 256> m_penTable{};
    CurrentFont m_currentFont;
    Resolved m_pens;
    Resolved m_brushes;
    Resolved m_fonts;
};

} // namespace quillet::model
