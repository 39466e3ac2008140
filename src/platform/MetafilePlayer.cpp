/*
 * Checks a metafile's headers and then plays its records one after another onto a Dc. PlayMetafile
 * frames each record and gives it to a Playback, whose dispatch reads the parameters and either
 * calls the Dc or passes them to the method for that record. Two results come back separately: the
 * Outcome says whether the record was played or skipped, while a failure sits in the record's
 * ByteReader and ends the loop. Playback keeps what must outlast a record, such as the object
 * table, the open saves and the text spacing. Its finish must run after the last record to undo
 * saves left open.
 */
#include "platform/MetafilePlayer.h"

#include "platform/DefaultPalettes.h"
#include "platform/MetafilePlayback.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

namespace quillet::platform {

using model::ByteReader;
using model::ReadError;

namespace metafile {

namespace {

// Brings 64-bit results back into int range by saturating, so an extreme scale or offset sticks at
// the limit instead of wrapping to the other sign.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// The named locals fix the reading order: y comes first in the record, though Point takes x first.
// A failed read is not reported here; callers test in.ok() before using the point.
Point ReadYX(ByteReader& in) {
    const int y = in.i16("a y coordinate");
    const int x = in.i16("an x coordinate");
    return {x, y};
}

Point ReadXY(ByteReader& in) {
    const int x = in.i16("an x coordinate");
    const int y = in.i16("a y coordinate");
    return {x, y};
}

Rect ReadBox(ByteReader& in) {
    const int bottom = in.i16("a rectangle");
    const int right = in.i16("a rectangle");
    const int top = in.i16("a rectangle");
    const int left = in.i16("a rectangle");
    return {left, top, right, bottom};
}

// Red is the lowest byte of the stored value, so 0x00112233 becomes 0x332211 in RRGGBB order. A
// high byte other than 1 is ignored and the low three bytes are taken as a direct colour.
Rgb ReadColour(ByteReader& in) {
    const std::uint32_t v = in.u32("a colour");
    // A high byte of 1 makes the low word an index into the palette.
    const std::uint32_t rgb = (v >> 24) == 1 ? SystemPaletteColour(v & 0xFFFFu)
                                             : ((v & 0xFFu) << 16 | (v & 0xFF00u) | ((v >> 16) & 0xFFu));
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}

// Both vectors get one element per object the header announces. The entries start as monostate,
// the variant's first alternative, so each slot is empty and listed as free.
Playback::Playback(Dc& dc, const PlayLimits& limits, std::size_t objectCount)
    : m_dc(dc), m_limits(limits), m_objects(objectCount), m_freeSlots(objectCount) {
    // Ascending order is already a min-heap.
    std::iota(m_freeSlots.begin(), m_freeSlots.end(), std::uint32_t{0});
}

namespace {

// The records that put pixels on the device.
bool Draws(MetaRecord kind) {
    switch (kind) {
    case MetaRecord::LineTo:
    case MetaRecord::Rectangle:
    case MetaRecord::RoundRect:
    case MetaRecord::Ellipse:
    case MetaRecord::Arc:
    case MetaRecord::Pie:
    case MetaRecord::Chord:
    case MetaRecord::Polygon:
    case MetaRecord::Polyline:
    case MetaRecord::PolyPolygon:
    case MetaRecord::TextOut:
    case MetaRecord::ExtTextOut:
    case MetaRecord::PatBlt:
    case MetaRecord::BitBlt:
    case MetaRecord::StretchBlt:
    case MetaRecord::DibBitBlt:
    case MetaRecord::DibStretchBlt:
    case MetaRecord::StretchDib:
    case MetaRecord::SetDibToDev:
    case MetaRecord::SetPixel:
    case MetaRecord::FloodFill:
    case MetaRecord::ExtFloodFill:
    case MetaRecord::FillRegion:
    case MetaRecord::PaintRegion:
    case MetaRecord::InvertRegion:
    case MetaRecord::FrameRegion:
        return true;
    default:
        return false;
    }
}

} // namespace

Outcome Playback::play(std::uint16_t function, std::span<const std::uint8_t> record, ByteReader& in,
                       std::uint32_t words) {
    const Outcome outcome = dispatch(function, record, in, words);
    // A skipped or failed record does not count as drawing, even if its kind is one that draws.
    if (outcome == Outcome::Played && in.ok() && Draws(static_cast<MetaRecord>(function))) {
        m_drew = true;
    }
    return outcome;
}

// The result is Skipped in every case, also when the comment is recognised: noting it in
// m_carriesEnhanced draws nothing.
Outcome Playback::escape(ByteReader& in) {
    // A comment whose data starts with the signature and type of a piece of an enhanced
    // metafile; any other escape means nothing on this device.
    const std::uint16_t function = in.u16("the escape function");
    const std::uint16_t count = in.u16("the escape's byte count");
    // Signature and type take 4 bytes each, so both the stated count and the bytes really present
    // must reach 8. A shorter comment is passed over without a failure.
    if (!in.ok() || function != kEscapeComment || count < 8 || in.remaining() < 8) {
        return Outcome::Skipped;
    }
    const std::uint32_t signature = in.u32("the comment signature");
    const std::uint32_t type = in.u32("the comment type");
    if (in.ok() && signature == kEnhancedCommentSignature && type == kEnhancedCommentType) {
        m_carriesEnhanced = true;
    }
    return Outcome::Skipped;
}

Outcome Playback::dispatch(std::uint16_t function, std::span<const std::uint8_t> record, ByteReader& in,
                           std::uint32_t words) {
    // This has to come before any handler runs, because rest(in) cuts its view out of m_record at
    // in's position. The two must describe the same record.
    m_record = record;
    const auto kind = static_cast<MetaRecord>(function);
    switch (kind) {
    case MetaRecord::Escape:
        return escape(in);
    case MetaRecord::SetBkMode:
        return setBackgroundMode(in);
    case MetaRecord::SetMapMode:
        return setMapMode(in);
    case MetaRecord::SetRop2:
        return setRasterOp(in);
    case MetaRecord::SetPolyFillMode:
        return setFillMode(in);
    case MetaRecord::SetTextAlign: {
        const std::uint16_t flags = in.u16("the text alignment");
        if (in.ok()) {
            m_dc.setTextAlign(TextAlign::fromFlags(flags));
        }
        return Outcome::Played;
    }
    case MetaRecord::SetBkColor:
    case MetaRecord::SetTextColor: {
        const Rgb colour = ReadColour(in);
        if (in.ok()) {
            kind == MetaRecord::SetBkColor ? m_dc.setBackgroundColour(colour) : m_dc.setTextColour(colour);
        }
        return Outcome::Played;
    }
    case MetaRecord::SetTextJustification: {
        const int count = in.u16("the break count");
        const int extra = in.i16("the break extra");
        if (in.ok()) {
            // The extra space is in logical units; the Dc spreads device pixels.
            m_breakCount = count;
            // Mapping the extra and zero and subtracting removes the origin and leaves a length.
            // If x maps to 2x + 100, an extra of 10 gives 120 - 100 = 20 device pixels. The
            // mapping in effect at this record decides, and the subtraction is in 64 bits so that
            // it cannot overflow.
            m_breakExtra =
                ClampToInt(std::int64_t{m_dc.logicalToDevice({extra, 0}).x} - m_dc.logicalToDevice({0, 0}).x);
            m_dc.setTextJustification(m_breakExtra, m_breakCount);
        }
        return Outcome::Played;
    }
    case MetaRecord::SetTextCharExtra: {
        const int extra = in.i16("the character extra");
        if (in.ok()) {
            // Kept in logical units and not passed to the Dc here, unlike the justification above.
            m_charExtra = extra;
        }
        return Outcome::Played;
    }
    case MetaRecord::SetWindowOrg:
    case MetaRecord::SetViewportOrg: {
        const Point origin = ReadYX(in);
        if (in.ok()) {
            kind == MetaRecord::SetWindowOrg ? m_dc.setWindowOrigin(origin) : m_dc.setViewportOrigin(origin);
        }
        return Outcome::Played;
    }
    case MetaRecord::SetWindowExt:
    case MetaRecord::SetViewportExt: {
        const Point p = ReadYX(in);
        if (in.ok()) {
            // Extents are stored like points, height first, so x is the width and y the height.
            const Size extent{p.x, p.y};
            kind == MetaRecord::SetWindowExt ? m_dc.setWindowExtent(extent) : m_dc.setViewportExtent(extent);
        }
        return Outcome::Played;
    }
    case MetaRecord::OffsetWindowOrg:
    case MetaRecord::OffsetViewportOrg:
        return offsetOrigin(in, kind == MetaRecord::OffsetViewportOrg);
    case MetaRecord::ScaleWindowExt:
    case MetaRecord::ScaleViewportExt:
        return scaleExtent(in, kind == MetaRecord::ScaleViewportExt);
    case MetaRecord::SaveDc:
        return saveDc();
    case MetaRecord::RestoreDc:
        return restoreDc(in);
    case MetaRecord::IntersectClipRect:
    case MetaRecord::ExcludeClipRect: {
        const Rect box = ReadBox(in);
        if (in.ok()) {
            kind == MetaRecord::IntersectClipRect ? m_dc.intersectClipRect(box) : m_dc.excludeClipRect(box);
        }
        return Outcome::Played;
    }
    case MetaRecord::CreatePenIndirect:
        return createPen(in);
    case MetaRecord::CreateBrushIndirect:
        return createBrush(in);
    case MetaRecord::CreateFontIndirect:
        return createFont(in);
    case MetaRecord::DibCreatePatternBrush:
        return createDibPatternBrush(in);
    case MetaRecord::CreatePatternBrush:
        return createPatternBrush(in);
    case MetaRecord::CreatePalette:
        return createPalette(in);
    case MetaRecord::SelectPalette:
        return selectPalette(in);
    case MetaRecord::RealizePalette:
        return Outcome::Played; // the selected palette's colours are used as they are
    case MetaRecord::SetPixel:
        return setPixel(in);
    case MetaRecord::SetDibToDev:
        return setDibToDevice(in);
    case MetaRecord::FloodFill:
    case MetaRecord::ExtFloodFill:
        return floodFill(kind, in);
    case MetaRecord::CreateRegion:
        return createRegion(in);
    case MetaRecord::SelectClipRegion:
        return selectClipRegion(in);
    case MetaRecord::OffsetClipRgn:
        return offsetClipRegion(in);
    case MetaRecord::FillRegion:
    case MetaRecord::PaintRegion:
    case MetaRecord::InvertRegion:
    case MetaRecord::FrameRegion:
        return drawRegion(kind, in);
    case MetaRecord::SelectObject:
        return selectObject(in);
    case MetaRecord::DeleteObject:
        return deleteObject(in);
    case MetaRecord::MoveTo:
    case MetaRecord::LineTo: {
        const Point p = ReadYX(in);
        if (in.ok()) {
            kind == MetaRecord::MoveTo ? m_dc.moveTo(p) : m_dc.lineTo(p);
        }
        return Outcome::Played;
    }
    case MetaRecord::Rectangle:
    case MetaRecord::Ellipse: {
        const Rect box = ReadBox(in);
        if (in.ok()) {
            kind == MetaRecord::Rectangle ? m_dc.rectangle(box) : m_dc.ellipse(box);
        }
        return Outcome::Played;
    }
    case MetaRecord::RoundRect: {
        // The corner size comes before the box in the record, again with the height first.
        const Point corner = ReadYX(in);
        const Rect box = ReadBox(in);
        if (in.ok()) {
            m_dc.roundRect(box, {corner.x, corner.y});
        }
        return Outcome::Played;
    }
    case MetaRecord::Arc:
    case MetaRecord::Pie:
    case MetaRecord::Chord:
        return arcFamily(kind, in);
    case MetaRecord::Polygon:
    case MetaRecord::Polyline:
        return polyPoints(kind, in);
    case MetaRecord::PolyPolygon:
        return polyPolygon(in);
    case MetaRecord::TextOut:
        return textOut(in);
    case MetaRecord::ExtTextOut:
        return extTextOut(in);
    case MetaRecord::PatBlt:
        return patBlt(in);
    case MetaRecord::BitBlt:
    case MetaRecord::StretchBlt:
    case MetaRecord::DibBitBlt:
    case MetaRecord::DibStretchBlt:
    case MetaRecord::StretchDib:
        return bitmapTransfer(kind, in, words);
    default:
        // An unknown function is no failure: its stated size is enough to step over it, and
        // playing goes on with the next record.
        return Outcome::Skipped;
    }
}

// Restoring the oldest of the metafile's saves closes the later ones with it. With a base of 2 and
// levels 3, 4 and 5 open, one restore to level 3 is enough, and the Dc's earlier saves stay.
void Playback::finish() {
    if (m_openSaves > 0) {
        m_dc.restoreState(m_saveBase + 1);
        m_openSaves = 0;
    }
}

Outcome Playback::setMapMode(ByteReader& in) {
    const std::uint16_t mode = in.u16("the map mode");
    // The range is tested before the cast so that the Dc gets only modes 1 to 8. A value outside
    // leaves the current mode in place and counts as skipped, as in the three setters below.
    if (!in.ok() || mode < 1 || mode > 8) {
        return Outcome::Skipped;
    }
    m_dc.setMapMode(static_cast<MapMode>(mode));
    return Outcome::Played;
}

Outcome Playback::setBackgroundMode(ByteReader& in) {
    const std::uint16_t mode = in.u16("the background mode");
    if (!in.ok() || (mode != 1 && mode != 2)) {
        return Outcome::Skipped;
    }
    m_dc.setBackgroundMode(static_cast<BackgroundMode>(mode));
    return Outcome::Played;
}

Outcome Playback::setRasterOp(ByteReader& in) {
    const std::uint16_t op = in.u16("the raster operation");
    if (!in.ok() || op < 1 || op > 16) {
        return Outcome::Skipped;
    }
    m_dc.setRasterOp(static_cast<RasterOp>(op));
    return Outcome::Played;
}

Outcome Playback::setFillMode(ByteReader& in) {
    const std::uint16_t mode = in.u16("the fill mode");
    if (!in.ok() || (mode != 1 && mode != 2)) {
        return Outcome::Skipped;
    }
    m_dc.setFillMode(static_cast<FillMode>(mode));
    return Outcome::Played;
}

// Multiplies each extent by its fraction, multiplying first to keep precision: a width of 100
// scaled by 3/2 becomes 150. The 64-bit operands hold the product of an int and a 16-bit value
// without overflow.
Outcome Playback::scaleExtent(ByteReader& in, bool viewport) {
    // The record stores the y pair before the x pair, and each denominator before its numerator.
    const std::int64_t yDenominator = in.i16("a scale");
    const std::int64_t yNumerator = in.i16("a scale");
    const std::int64_t xDenominator = in.i16("a scale");
    const std::int64_t xNumerator = in.i16("a scale");
    // A zero denominator on either axis skips the whole record, so the extent is not changed on
    // one axis alone.
    if (!in.ok() || xDenominator == 0 || yDenominator == 0) {
        return Outcome::Skipped;
    }
    const Size old = viewport ? m_dc.viewportExtent() : m_dc.windowExtent();
    const Size scaled{ClampToInt(old.width * xNumerator / xDenominator),
                      ClampToInt(old.height * yNumerator / yDenominator)};
    viewport ? m_dc.setViewportExtent(scaled) : m_dc.setWindowExtent(scaled);
    return Outcome::Played;
}

Outcome Playback::offsetOrigin(ByteReader& in, bool viewport) {
    const Point by = ReadYX(in);
    if (!in.ok()) {
        return Outcome::Played;
    }
    const Point old = viewport ? m_dc.viewportOrigin() : m_dc.windowOrigin();
    // The sum is formed in 64 bits and clamped, since repeated offsets can carry an origin past
    // the int range.
    const Point moved{ClampToInt(std::int64_t{old.x} + by.x), ClampToInt(std::int64_t{old.y} + by.y)};
    viewport ? m_dc.setViewportOrigin(moved) : m_dc.setWindowOrigin(moved);
    return Outcome::Played;
}

// Counts the metafile's own saves apart from any the Dc already held, which lets restoreDc and
// finish leave the caller's states alone.
Outcome Playback::saveDc() {
    const int level = m_dc.saveState();
    if (level <= 0) {
        return Outcome::Skipped;
    }
    if (m_openSaves == 0) {
        // Only the first open save sets the base: if it returns level 3, the base is 2 and the
        // metafile's levels begin at 3. Once all saves are restored, the next one sets the base
        // anew.
        m_saveBase = level - 1;
    }
    ++m_openSaves;
    return Outcome::Played;
}

// Level 0, and any level reaching past the metafile's open saves in either direction, is skipped
// without touching the Dc.
Outcome Playback::restoreDc(ByteReader& in) {
    const int level = in.i16("the saved level");
    if (!in.ok()) {
        return Outcome::Played;
    }
    // Relative levels count back from the newest save; absolute ones count the metafile's own
    // saves from 1. Neither may reach a save the metafile did not make.
    int target = 0;
    if (level < 0 && -level <= m_openSaves) {
        // With a base of 2 and three open saves at levels 3 to 5, level -1 gives 2 + 3 - 1 + 1 =
        // 5, the newest, and level -3 gives 3, the oldest.
        target = m_saveBase + m_openSaves + level + 1;
    } else if (level > 0 && level <= m_openSaves) {
        // With the same base of 2, an absolute level of 2 means the metafile's second save, which
        // is level 4 in the Dc.
        target = m_saveBase + level;
    } else {
        return Outcome::Skipped;
    }
    if (!m_dc.restoreState(level < 0 ? level : target)) {
        return Outcome::Skipped;
    }
    // The restored save and those above it are gone. Restoring level 4 over a base of 2 leaves 4 -
    // 2 - 1 = 1 save open. The count changes only after the Dc has accepted the restore.
    m_openSaves = target - m_saveBase - 1;
    return Outcome::Played;
}

} // namespace metafile

// Accepts data with or without a placeable header in front. The reads run through without single
// checks, and the one test after the last field reports a header that is cut short.
model::Expected<MetafileHeader> ReadMetafileHeader(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    MetafileHeader header;
    if (bytes.size() >= 4) {
        // The key is tried on a reader of its own, so in still stands at the first byte when there
        // is no placeable header.
        ByteReader key(bytes.first(4));
        if (key.u32("the placeable key") == kPlaceableKey) {
            // These 6 bytes include the key that was just tested. With the box, the units and the
            // 6 bytes skipped at the end, the placeable header takes 6 + 8 + 2 + 6 = 22 bytes.
            in.skip(6, "the placeable header");
            PlaceableHeader placeable;
            placeable.boundingBox.left = in.i16("the placeable bounding box");
            placeable.boundingBox.top = in.i16("the placeable bounding box");
            placeable.boundingBox.right = in.i16("the placeable bounding box");
            placeable.boundingBox.bottom = in.i16("the placeable bounding box");
            placeable.unitsPerInch = in.u16("the placeable units per inch");
            in.skip(6, "the placeable header");
            header.placeable = placeable;
        }
    }
    // The standard header begins here, at 0 or after the placeable header's 22 bytes; the errors
    // below give their offsets from this point.
    const std::size_t start = in.position();
    header.type = in.u16("the metafile type");
    const std::uint16_t headerWords = in.u16("the metafile header size");
    header.version = in.u16("the metafile version");
    header.sizeWords = in.u32("the metafile size");
    header.objectCount = in.u16("the metafile object count");
    header.largestRecordWords = in.u32("the metafile's largest record size");
    in.skip(2, "the metafile header");
    if (!in.ok()) {
        return in.error();
    }
    if (header.type != 1 && header.type != 2) {
        return ReadError{start, "metafile type " + std::to_string(header.type) + " is neither 1 nor 2"};
    }
    if (headerWords != kMetafileHeaderWords) {
        return ReadError{start + 2, "a metafile header of " + std::to_string(headerWords) + " words, not 9"};
    }
    header.recordsOffset = in.position();
    return header;
}

// A stop does not undo what was drawn before it: the result carries the reason together with the
// counts so far. A bad header or object count returns before anything reaches the Dc.
PlayResult PlayMetafile(std::span<const std::uint8_t> bytes, Dc& dc, const PlayLimits& limits) {
    PlayResult result;
    auto read = ReadMetafileHeader(bytes);
    if (!read.ok()) {
        result.stop = read.error();
        return result;
    }
    const MetafileHeader& header = read.value();
    // The header's size ends the metafile when it fits the data: what follows is slack.
    // A size too small to hold the header itself is ignored; one past the data means the data
    // was cut short.
    std::size_t end = bytes.size();
    // Steps back from the first record to the standard header, because the header's size counts
    // from there and leaves out a placeable header.
    const std::size_t start = header.recordsOffset - kMetafileHeaderBytes;
    const std::uint64_t declared = std::uint64_t{header.sizeWords} * 2;
    // A size of 9 words covers just the header and is taken at its word: the end then falls on the
    // first record's offset and no record is played.
    const bool sizeKnown = declared >= kMetafileHeaderBytes;
    if (sizeKnown && declared <= end - start) {
        end = start + static_cast<std::size_t>(declared);
    }
    // Every object comes from a record of at least six bytes.
    const std::size_t recordBytes = end - header.recordsOffset;
    // Checked before Playback sizes its table from the count. With 600 bytes of records the most
    // accepted is 600 / 6 + 16 = 116 objects; the 16 is leeway for small files. The error points
    // at the count field, 10 bytes into the header.
    if (header.objectCount > recordBytes / 6 + 16) {
        result.stop = ReadError{start + 10, "an object count of " + std::to_string(header.objectCount) +
                                                " in a metafile of " + std::to_string(end) + " bytes"};
        return result;
    }

    metafile::Playback playback(dc, limits, header.objectCount);
    std::size_t pos = header.recordsOffset;
    bool ended = false;
    while (pos < end) {
        // This reader only looks at the size and function and ends at end, so a head cut off by
        // the metafile's end is a failure, not a read into the slack.
        ByteReader head(bytes.subspan(pos, end - pos), pos);
        const std::uint32_t words = head.u32("a record size");
        const std::uint16_t function = head.u16("a record function");
        if (!head.ok()) {
            result.stop = head.error();
            break;
        }
        // The minimum also guarantees that pos moves forward, without which a size of 0 would
        // repeat the same record for ever.
        if (words < kMinRecordWords) {
            result.stop =
                ReadError{pos, "a record of " + std::to_string(words) + " words, less than its own head"};
            break;
        }
        // Dividing the bytes left avoids doubling a 32-bit size, which could overflow. With 7
        // bytes left, at most 3 words fit.
        if (words > (end - pos) / 2) {
            result.stop =
                ReadError{pos, "a record of " + std::to_string(words) + " words runs past the end (" +
                                   std::to_string(end - pos) + " bytes left)"};
            break;
        }
        // Tested before counting, so exactly maxRecords records are allowed and the next one stops
        // playing.
        if (result.recordsPlayed >= limits.maxRecords) {
            result.stop = ReadError{pos, "more than " + std::to_string(limits.maxRecords) + " records"};
            break;
        }
        // Counts the end record and the skipped ones too, so recordsSkipped is a part of this
        // number.
        ++result.recordsPlayed;
        if (function == static_cast<std::uint16_t>(MetaRecord::Eof)) {
            ended = true;
            break;
        }
        const auto record = bytes.subspan(pos, std::size_t{words} * 2);
        // The reader covers this one record, so a handler cannot read into the next, while pos as
        // its base keeps error offsets relative to the whole data.
        ByteReader in(record, pos);
        in.skip(6, "the record head");
        if (playback.play(function, record, in, words) == metafile::Outcome::Skipped) {
            ++result.recordsSkipped;
        }
        if (!in.ok()) {
            result.stop = in.error();
            break;
        }
        // The step comes from the stated size and not from how far the handler read, so unread
        // parameters do not disturb the framing.
        pos += record.size();
    }
    // Data shorter than the header's size matters only when no end record was met and nothing else
    // stopped playing; a more exact earlier error is kept.
    if (!ended && result.ok() && sizeKnown && declared > bytes.size() - start) {
        result.stop = ReadError{bytes.size(), "the data ends before the " + std::to_string(declared) +
                                                  " bytes the header gives"};
    }
    // Reached from every way out of the loop, so saves are closed after a failure as well.
    playback.finish();
    // The note is meant for pictures whose own records drew nothing; if any did, the result goes
    // back without it.
    if (playback.carriesEnhanced() && !playback.drew()) {
        result.note = "This picture is held as an enhanced metafile, which is not drawn here; its own "
                      "records draw nothing.";
    }
    return result;
}

} // namespace quillet::platform
