#pragma once
// Plays standard Windows metafile bytes onto any Dc. The bytes are untrusted (drawing files,
// other programs' clipboard data): every record is framed against the data before it is read,
// every count is checked against its record, and the work is bounded.
//
// Played: the mapping records (map mode, window and viewport origins and extents, and their
// offset and scale forms), background mode and colour, text colour, alignment and justification,
// fill mode, raster operation; pens, brushes (solid, hatched, hollow) and fonts created into the
// metafile's object table, selected and deleted by index; MoveTo, LineTo, Rectangle, RoundRect,
// Ellipse, Arc, Pie, Chord, Polygon, PolyPolygon, Polyline, TextOut, ExtTextOut, PatBlt; the
// bitmap transfers with a device-independent bitmap (DibBitBlt, DibStretchBlt, StretchDib) or a
// device-dependent one (BitBlt, StretchBlt), and their source-less forms as PatBlt; SaveDC,
// RestoreDC, IntersectClipRect, ExcludeClipRect; regions (CreateRegion) selected as the clip
// (SelectClipRegion, or SelectObject; an index that holds no region returns to the clip the Dc
// had fixed as its bound), OffsetClipRgn, FillRegion, PaintRegion, InvertRegion, FrameRegion;
// CreatePalette, SelectPalette and RealizePalette (bitmaps of palette indexes take the selected
// palette's colours), SetDIBitsToDevice, SetPixel, FloodFill and ExtFloodFill; every ternary
// raster operation of the block transfers; SetTextCharExtra; end of file. Text is in the
// selected font's character set; before the metafile selects a font, in the device's default
// font.
//
// Comments that carry an enhanced metafile are not played: when the records themselves draw
// nothing, the result's note says so.
//
// Pattern brushes (CreatePatternBrush, DibCreatePatternBrush) are tiled; pens keep their end
// caps and joins. Skipped (counted in recordsSkipped): every other record (SetStretchBltMode
// among them: stretched bitmaps always take the nearest pixel), and bitmap transfers whose
// bitmap cannot be decoded or whose operation the Dc refuses.
//
// Saves: a RestoreDC never reaches past the saves the metafile itself made, and the saves it
// leaves open are closed when playing ends, so the caller's own SaveDC / RestoreDC stay paired.

#include "model/ReadError.h"
#include "platform/Dc.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillet::platform {

// Bounds on the work one playing may do. Reaching one stops playing like damaged data does.
struct PlayLimits {
    std::size_t maxRecords = std::size_t{1} << 20;
    std::size_t maxPoints = std::size_t{1} << 22;         // polygon and polyline points, all records
    std::int64_t maxBitmapPixels = std::int64_t{1} << 27; // decoded bitmap pixels, all records
};

struct PlaceableHeader {
    Rect boundingBox; // in metafile units; right and bottom as stored
    std::uint16_t unitsPerInch = 0;
};

struct MetafileHeader {
    std::optional<PlaceableHeader> placeable;
    std::uint16_t type = 0;    // 1 memory, 2 disk
    std::uint16_t version = 0; // 0x0100 or 0x0300
    std::uint32_t sizeWords = 0;
    std::uint16_t objectCount = 0;
    std::uint32_t largestRecordWords = 0;
    std::size_t recordsOffset = 0; // where the first record starts in the bytes
};

// Reads the headers (the placeable header when its key is there, then the standard one).
// Fails when the data is too short, or when the type is not 1 or 2 or the header size not 9.
model::Expected<MetafileHeader> ReadMetafileHeader(std::span<const std::uint8_t> bytes);

struct PlayResult {
    // Why playing stopped before the end, and at which byte; empty when it played to the end
    // record, or to the end of the size the header gives (or of the data, when the header's
    // size is too small to mean anything). Data that ends before the header's size, even
    // between records, is reported as cut short.
    std::optional<model::ReadError> stop;
    std::size_t recordsPlayed = 0;  // framed records handled, the end record included
    std::size_t recordsSkipped = 0; // of those, the ones that drew or changed nothing
    // What the user should know about a picture that played but does not show what it holds:
    // one carried as an enhanced metafile in comments, whose own records draw nothing.
    std::optional<std::string> note;
    bool ok() const { return !stop.has_value(); }
};

// Plays bytes onto dc. What was drawn before a stop stays drawn; the Dc's state is as the
// records left it (but for the closing of open saves above).
PlayResult PlayMetafile(std::span<const std::uint8_t> bytes, Dc& dc, const PlayLimits& limits = {});

} // namespace quillet::platform
