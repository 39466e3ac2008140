#pragma once
// Finding, adding, reclaiming and re-realising the styles of a document, and the lookups that
// drawing uses.
//
// A full table: when the document's table has no free entry the style is not added and the call
// returns nothing; the caller refuses its operation. When the shared table is full the document
// entry is still made, its slot is kNoSlot and it draws with the default pen, the hollow brush or
// no font until a later rebuild finds room. No existing entry or slot is ever overwritten.

#include "model/StyleEntries.h"
#include "model/StyleRealiser.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet::model {

class DrawingDocument;
class DrawObject;
class SharedStyles;

// The font index (0-based) of the style in the document.
std::optional<std::uint16_t> FindOrAddFont(DrawingDocument& document, std::string_view faceName,
                                           std::uint16_t pointSize, std::uint16_t styleBits,
                                           std::uint16_t pitchAndFamily, std::uint16_t charSet);
// The brush index (1-based); 0 without any change when transparent is nonzero.
std::optional<std::uint16_t> FindOrAddBrush(DrawingDocument& document, std::uint16_t transparent,
                                            std::uint16_t hatch, std::uint8_t red, std::uint8_t green,
                                            std::uint8_t blue);
// The pen index (1-based).
std::optional<std::uint16_t> FindOrAddPen(DrawingDocument& document, std::uint16_t dash, std::uint16_t width,
                                          std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Recount the users of every entry, free unused entries (the current fill and pen survive) and
// unused shared entries with their platform objects.
void ReclaimFonts(DrawingDocument& document);
void ReclaimBrushes(DrawingDocument& document);
void ReclaimPens(DrawingDocument& document);
// All three in one walk over the objects.
void ReclaimStyles(DrawingDocument& document);
// The same for a caller that walks every top-level object anyway: BeginStyleReclaim before its
// walk, CountStyleUsers for each top-level object (which counts a symbol's children with it) and
// FinishStyleReclaim after it; nothing else may change the use counts in between.
void BeginStyleReclaim(DrawingDocument& document);
void CountStyleUsers(DrawingDocument& document, const DrawObject& object);
void FinishStyleReclaim(DrawingDocument& document);

// Re-realise every entry in use after the slots went stale (a drawing was read), then reclaim.
// RebuildFonts also resets the current font to Helv 10 plain when no font entry is in use.
void RebuildFonts(DrawingDocument& document);
void RebuildPens(DrawingDocument& document);
void RebuildBrushes(DrawingDocument& document);
// Fonts, then pens, then brushes.
void RebuildStyles(DrawingDocument& document);

// The realised objects to draw with. The output variants are used while outputMode is set.
RealisedHandle FontHandle(const DrawingDocument& document, std::uint16_t fontIndex);
RealisedHandle BrushHandle(const DrawingDocument& document, std::uint16_t brushIndex);
RealisedHandle PenHandle(const DrawingDocument& document, std::uint16_t penIndex);

// The shared entry behind an index, or null when the index names no realised entry.
const FontEntry* SharedFontEntry(const DrawingDocument& document, std::uint16_t fontIndex);
const BrushEntry* SharedBrushEntry(const DrawingDocument& document, std::uint16_t brushIndex);
const PenEntry* SharedPenEntry(const DrawingDocument& document, std::uint16_t penIndex);
// The width in LogicalUnits of a pen index; 0 for pen 0 or an index that names no entry.
std::uint16_t PenWidth(const DrawingDocument& document, std::uint16_t penIndex);

// Output variants of every shared font / pen in use, at the document's outputPixelsPerInchY.
void CreateOutputFonts(DrawingDocument& document);
void CreateOutputPens(DrawingDocument& document);
void DeleteOutputFonts(SharedStyles& shared);
void DeleteOutputPens(SharedStyles& shared);

// Empties every face name of the shared font table (start-up).
void ClearSharedFonts(SharedStyles& shared);

} // namespace quillet::model
