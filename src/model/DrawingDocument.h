#pragma once
// One drawing or library symbol: every field of the 17768-byte document record, its style tables
// and its object list.

#include "model/Geometry.h"
#include "model/ObjectList.h"
#include "model/StyleEntries.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quillet::model {

class DrawObject;
class SharedStyles;

inline constexpr std::size_t kDocumentRecordSize = 17768;
inline constexpr std::size_t kStyleTableSize = 256;
// A slot word that names no shared entry (the shared table was full when the entry was realised).
inline constexpr std::uint16_t kNoSlot = 0xFFFF;

enum class SelectionState : std::int16_t { None = 0, Several = 1, One = 2 };

class DrawingDocument {
public:
    explicit DrawingDocument(SharedStyles& shared);
    ~DrawingDocument();
    DrawingDocument(const DrawingDocument&) = delete;
    DrawingDocument& operator=(const DrawingDocument&) = delete;

    // The application-wide tables that realise this document's styles.
    SharedStyles& shared() const { return *m_shared; }

    std::int16_t formatTag = 0;
    std::uint16_t reserved2 = 0;
    std::int16_t modified = 0;
    std::int16_t rulerShown = 0;
    std::int16_t gridShown = 0;
    std::int16_t snapToGrid = 0;
    std::uint16_t reserved12 = 0;
    std::int16_t visibleWidth = 0;
    std::int16_t visibleHeight = 0;
    std::int16_t originX = 0;
    std::int16_t originY = 0;
    std::int16_t rulerMarkX = 0;
    std::int16_t rulerMarkY = 0;
    std::int16_t rulerMarkShowCount = 0;
    DrawObject* selectedObject = nullptr; // the one selected object while selectionState is One
    Rect dragRect;
    Rect selectionBounds;
    SelectionState selectionState = SelectionState::None;
    std::int16_t outputMode = 0;
    std::int16_t outputPixelsPerInchX = 0;
    std::int16_t outputPixelsPerInchY = 0;
    std::uint16_t reserved54 = 0;
    std::uint16_t currentLineEndings = 0;
    std::uint16_t currentFill = 0;
    std::uint16_t currentPen = 0;
    CurrentFont currentFont;
    std::uint16_t objectListWord = 0; // the stored handle word; only zero or not matters
    ObjectList objects;               // front-most first

    std::array<FontEntry, kStyleTableSize> fontTable{};
    std::array<std::uint16_t, kStyleTableSize> fontSlots{};
    std::array<BrushEntry, kStyleTableSize> brushTable{};
    std::array<std::uint16_t, kStyleTableSize> brushSlots{};
    std::array<PenEntry, kStyleTableSize> penTable{};
    std::array<std::uint16_t, kStyleTableSize> penSlots{};
    std::array<std::uint8_t, 256> reservedTail{};

private:
    SharedStyles* m_shared;
};

// A new drawing: rulers, grid and snap on, no objects, empty tables, current font Helv 8 plain.
// Returns null when memory is exhausted.
std::unique_ptr<DrawingDocument> NewDrawingDocument(SharedStyles& shared);

} // namespace quillet::model
