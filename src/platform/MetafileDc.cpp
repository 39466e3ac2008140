/*
 * Records drawing calls as Windows metafile records in one growing byte vector. State calls also
 * go to BasicDc, whose state is compared with what has been written so far; pens, brushes and
 * fonts are written late, by the sync functions, when a figure or text needs them. Those objects
 * live in a table of reference-counted slots that mirrors the table the player will build.
 * Failures are kept in m_error instead of being returned by most calls, and finish() must be
 * called last: it gives either the first error or the bytes with their end record and header in
 * place.
 */
#include "platform/MetafileDc.h"
#include "platform/TernaryRop.h"

#include "model/ByteWriter.h"
#include "platform/FontRealiser.h"
#include "platform/FontText.h"
#include "platform/Image.h"
#include "platform/MetafileRecords.h"
#include "platform/Rasteriser.h"
#include "platform/TextJustification.h"

#include <QImage>

#include <algorithm>
#include <limits>

namespace quillet::platform {

namespace {

constexpr std::uint16_t kMemoryMetafile = 1;
constexpr std::uint16_t kMetafileVersion = 0x0300;
constexpr std::size_t kDibHeaderBytes = 40;
constexpr std::size_t kFaceNameBytes = 32;

bool InInt16(long long v) {
    return v >= std::numeric_limits<std::int16_t>::min() && v <= std::numeric_limits<std::int16_t>::max();
}

std::uint32_t ColourRef(Rgb c) {
    // Red goes in the lowest byte: red 0x11, green 0x22 and blue 0x33 give 0x00332211.
    return std::uint32_t{c.red} | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue} << 16;
}

std::uint16_t AlignFlags(TextAlign a) {
    std::uint16_t flags = a.updateCurrentPosition ? 1 : 0;
    // The alignments are values and not separate bits: centre (6) contains the bit of right (2),
    // and baseline (24) contains that of bottom (8). Hence one value is chosen for each direction.
    // Right, baseline and an updated position give 2 + 24 + 1 = 27.
    flags |= a.horizontal == TextHAlign::Right ? 2 : a.horizontal == TextHAlign::Center ? 6 : 0;
    flags |= a.vertical == TextVAlign::Bottom ? 8 : a.vertical == TextVAlign::Baseline ? 24 : 0;
    return flags;
}

// Any of the 256 ternary operations is written as its code; a PatBlt takes those without a
// source.
bool IsTernaryOp(BlitOp op) {
    // A ternary operation code leaves the top byte zero, so 0x00CC0020 passes and a code with a
    // bit set in that byte does not.
    return (static_cast<std::uint32_t>(op) >> 24) == 0;
}

bool IsPatternOp(BlitOp op) {
    return IsTernaryOp(op) && !ternaryUsesSource(ternaryTable(static_cast<std::uint32_t>(op)));
}

bool IsSourceOp(BlitOp op) {
    return IsTernaryOp(op);
}

} // namespace

// A record under way: the head is written at once with a zero size, the parameters follow, and
// end() pads to a whole word and fills in the size, or takes the record back when the
// recording would grow past its bound.
class MetafileDc::Record {
public:
    // Until end() runs, the bytes finish in a record whose size is zero. Callers therefore make
    // their checks before opening a Record, and do not start a second one while the first is open.
    Record(MetafileDc& dc, MetaRecord function) : m_dc(dc), m_start(dc.m_bytes.size()), m_out(dc.m_bytes) {
        m_out.u32(0);
        m_out.u16(static_cast<std::uint16_t>(function));
    }
    model::ByteWriter& out() { return m_out; }
    // Narrows without checking. Values that come from a caller have to pass fits() or an equal
    // test before they get here.
    void i16(int v) { m_out.i16(static_cast<std::int16_t>(v)); }
    // The position parameters of metafile records put y before x.
    void yx(Point p) {
        i16(p.y);
        i16(p.x);
    }
    void end() {
        if (m_out.position() % 2 != 0) {
            m_out.u8(0);
        }
        const std::size_t bytes = m_out.position() - m_start;
        // The end record still has to fit after this one.
        if (m_out.position() + 2 * kMinRecordWords > m_dc.m_maxBytes) {
            // Cutting back to m_start removes the head as well as the parameters, so the bytes end
            // at a record boundary again and the largest-record figure is left as it was.
            m_dc.m_bytes.resize(m_start);
            m_dc.fail("the picture is larger than a metafile can hold (" + std::to_string(m_dc.m_maxBytes) +
                      " bytes)");
            return;
        }
        // Sizes are counted in 16-bit words and include the head, so a record without parameters
        // has 4 + 2 bytes, which is 3 words.
        const auto words = static_cast<std::uint32_t>(bytes / 2);
        m_out.patchU32(m_start, words);
        m_dc.m_largestRecordWords = std::max(m_dc.m_largestRecordWords, words);
    }

private:
    MetafileDc& m_dc;
    std::size_t m_start;
    model::ByteWriter m_out;
};

MetafileDc::MetafileDc(Size pixelsPerInch, std::uint64_t maxBytes)
    : BasicDc(pixelsPerInch), m_maxBytes(std::min(maxBytes, kMaxMetafileBytes)) {
    m_bytes.resize(kMetafileHeaderBytes); // filled in by finish()
}

void MetafileDc::fail(std::string message) {
    // Only the first message is kept, so finish() reports where the trouble began and not a later
    // failure.
    if (!m_error) {
        m_error = std::move(message);
    }
}

// Refuses a value that would change when narrowed: 40000 stored in 16 bits would be read back as
// -25536. The refusal is also recorded as the error, so a caller only has to return.
bool MetafileDc::fits(std::initializer_list<int> values) {
    for (const int v : values) {
        if (!InInt16(v)) {
            fail("a coordinate or size of " + std::to_string(v) + " is outside the metafile's 16-bit range");
            return false;
        }
    }
    return true;
}

bool MetafileDc::fitsText(std::string_view text) {
    if (!InInt16(static_cast<long long>(text.size()))) {
        fail("a text of " + std::to_string(text.size()) +
             " characters is longer than a metafile record can hold");
        return false;
    }
    return true;
}

void MetafileDc::simple(MetaRecord function, std::initializer_list<int> parameters) {
    // Parameters are listed in the order of the record, which for most records is the reverse of
    // the order in the call. They are all checked before the head is written.
    if (!recording() || !fits(parameters)) {
        return;
    }
    Record r(*this, function);
    for (const int v : parameters) {
        r.i16(v);
    }
    r.end();
}

void MetafileDc::colour(MetaRecord function, Rgb c) {
    if (!recording()) {
        return;
    }
    Record r(*this, function);
    r.out().u32(ColourRef(c));
    r.end();
}

void MetafileDc::box(MetaRecord function, const Rect& b) {
    simple(function, {b.bottom, b.right, b.top, b.left});
}

model::Expected<std::vector<std::uint8_t>, std::string> MetafileDc::finish() {
    // The end record goes through the same size bound and can itself fail, so m_error is tested
    // again below. A later call skips this block and returns the same result or the same error.
    if (!m_finished && !m_error) {
        Record end(*this, MetaRecord::Eof);
        end.end();
    }
    m_finished = true;
    if (m_error) {
        m_bytes.clear();
        return *m_error;
    }
    if (!m_result) {
        model::ByteWriter header(m_bytes);
        header.patchU16(0, kMemoryMetafile);
        header.patchU16(2, kMetafileHeaderWords);
        header.patchU16(4, kMetafileVersion);
        // The size is in words and includes the header. The table size that follows is the largest
        // number of slots in use at one time, because slots are reused and the vector does not
        // shrink.
        header.patchU32(6, static_cast<std::uint32_t>(m_bytes.size() / 2));
        header.patchU16(10, static_cast<std::uint16_t>(m_slotReferences.size()));
        header.patchU32(12, m_largestRecordWords);
        header.patchU16(16, 0);
        m_result = std::move(m_bytes);
    }
    return *m_result;
}

// Modes: written when they change; the playing device starts with the same defaults as a Dc.

void MetafileDc::setTextColour(Rgb c) {
    // Compared before the base call, while state() still holds the old colour. Setting the same
    // colour again writes nothing.
    if (c != state().textColour) {
        colour(MetaRecord::SetTextColor, c);
    }
    BasicDc::setTextColour(c);
}

void MetafileDc::setBackgroundColour(Rgb c) {
    if (c != state().backgroundColour) {
        colour(MetaRecord::SetBkColor, c);
    }
    BasicDc::setBackgroundColour(c);
}

void MetafileDc::setBackgroundMode(BackgroundMode mode) {
    // Here the record is taken from the state after the base call, so it carries the mode BasicDc
    // holds, which need not be the argument. The raster operation, fill mode and justification are
    // handled in the same way.
    const BackgroundMode before = state().backgroundMode;
    BasicDc::setBackgroundMode(mode);
    if (state().backgroundMode != before) {
        simple(MetaRecord::SetBkMode, {static_cast<int>(state().backgroundMode)});
    }
}

void MetafileDc::setRasterOp(RasterOp op) {
    const RasterOp before = state().rasterOp;
    BasicDc::setRasterOp(op);
    if (state().rasterOp != before) {
        simple(MetaRecord::SetRop2, {static_cast<int>(state().rasterOp)});
    }
}

void MetafileDc::setFillMode(FillMode mode) {
    const FillMode before = state().fillMode;
    BasicDc::setFillMode(mode);
    if (state().fillMode != before) {
        simple(MetaRecord::SetPolyFillMode, {static_cast<int>(state().fillMode)});
    }
}

void MetafileDc::setTextAlign(TextAlign align) {
    if (align != state().textAlign) {
        simple(MetaRecord::SetTextAlign, {AlignFlags(align)});
    }
    BasicDc::setTextAlign(align);
}

void MetafileDc::setTextJustification(int breakExtra, int breakCount) {
    const int extraBefore = state().breakExtra;
    const int countBefore = state().breakCount;
    BasicDc::setTextJustification(breakExtra, breakCount);
    if (state().breakExtra != extraBefore || state().breakCount != countBefore) {
        // The record's extra space is in logical units; the Dc's is in device pixels.
        simple(MetaRecord::SetTextJustification,
               {state().breakCount, mapping().widthToLogical(state().breakExtra)});
    }
}

// Mapping: always written, so the picture states its own.

void MetafileDc::setMapMode(MapMode mode) {
    BasicDc::setMapMode(mode);
    simple(MetaRecord::SetMapMode, {static_cast<int>(mode)});
}

void MetafileDc::setWindowOrigin(Point origin) {
    BasicDc::setWindowOrigin(origin);
    simple(MetaRecord::SetWindowOrg, {origin.y, origin.x});
}

void MetafileDc::setWindowExtent(Size extent) {
    BasicDc::setWindowExtent(extent);
    simple(MetaRecord::SetWindowExt, {extent.height, extent.width});
}

void MetafileDc::setViewportOrigin(Point origin) {
    BasicDc::setViewportOrigin(origin);
    simple(MetaRecord::SetViewportOrg, {origin.y, origin.x});
}

void MetafileDc::setViewportExtent(Size extent) {
    BasicDc::setViewportExtent(extent);
    simple(MetaRecord::SetViewportExt, {extent.height, extent.width});
}

void MetafileDc::intersectClipRect(const Rect& rect) {
    box(MetaRecord::IntersectClipRect, rect);
}

void MetafileDc::excludeClipRect(const Rect& rect) {
    box(MetaRecord::ExcludeClipRect, rect);
}

void MetafileDc::selectClipRegion(const std::vector<Rect>* rects) {
    // A null list is written as -1 in place of a slot, while an empty list becomes a region with
    // no scans, so the player can tell the two apart.
    if (rects == nullptr) {
        simple(MetaRecord::SelectClipRegion, {-1});
        return;
    }
    // One scan a rectangle: the region's size must fit its 16-bit field.
    constexpr std::size_t kHeadBytes = 22;
    constexpr std::size_t kScanBytes = 12;
    // The limit is (32767 - 22) / 12 = 2728 rectangles, which take 22 + 12 × 2728 = 32758 bytes.
    // One more would give 32770 and overflow the signed field.
    if (rects->size() > (0x7FFF - kHeadBytes) / kScanBytes) {
        fail("a clip region of more rectangles than a metafile region holds");
        return;
    }
    Rect bounds;
    bool first = true;
    for (const Rect& r : *rects) {
        if (!fits({r.left, r.top, r.right, r.bottom})) {
            return;
        }
        // The first rectangle replaces the default bounds instead of being joined to them, so the
        // bounds cover the given rectangles and nothing else.
        bounds = first ? r
                       : Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                              std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
        first = false;
    }
    if (!recording()) {
        return;
    }
    // Taken after the checks, so a refused region leaves no slot marked as used without a create
    // record to match it.
    const int slot = takeSlot();
    if (slot < 0) {
        return;
    }
    Record r(*this, MetaRecord::CreateRegion);
    r.out().u16(0);
    r.out().u16(6); // a region
    r.out().u32(0);
    r.out().u16(static_cast<std::uint16_t>(kHeadBytes + kScanBytes * rects->size()));
    r.out().u16(static_cast<std::uint16_t>(rects->size()));
    r.out().u16(rects->empty() ? 0 : 1);
    for (const int v : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
        r.i16(v);
    }
    for (const Rect& box : *rects) {
        // One scan is the number of x values, top, bottom, left, right and the number again: six
        // 16-bit values, which are the 12 bytes of kScanBytes.
        for (const int v : {2, box.top, box.bottom, box.left, box.right, 2}) {
            r.i16(v);
        }
    }
    r.end();
    simple(MetaRecord::SelectClipRegion, {slot});
    // Selecting a clip region copies it, so the object can be deleted at once and its slot is free
    // for the next one.
    release(slot);
}

void MetafileDc::offsetClip(Point by) {
    simple(MetaRecord::OffsetClipRgn, {by.y, by.x});
}

// Saves keep the objects they hold alive until they are dropped.

int MetafileDc::saveState() {
    const int level = BasicDc::saveState();
    if (level > 0) {
        simple(MetaRecord::SaveDc, {});
    }
    return level;
}

void MetafileDc::onSave() {
    m_saved.push_back({m_selected, m_pen, m_brush, m_font});
    // The saved selection holds a reference of its own. Without it, choosing another pen after a
    // save would write a DeleteObject for a pen that the matching RestoreDc brings back.
    for (const int slot : m_selected.slot) {
        if (slot >= 0) {
            ++m_slotReferences[static_cast<std::size_t>(slot)];
        }
    }
}

bool MetafileDc::restoreState(int level) {
    if (!BasicDc::restoreState(level)) {
        return false;
    }
    // Written before any release below, so the player has left the replaced objects by the time
    // their DeleteObject records arrive.
    simple(MetaRecord::RestoreDc, {level});
    // The playing device is back at the saved selection; the current one and those of the
    // later saves lose their reference.
    const Selection replaced = m_selected;
    // Copied, because the resize below destroys the entry. Its references are not released but
    // pass to the current selection. If pen 0 was saved and pen 1 selected since, slot 0 has one
    // reference left, the save's; restoring releases slot 1, which is deleted, and slot 0 goes on
    // with that one reference.
    const Saved restored = m_saved[m_restoredDepth];
    for (std::size_t i = m_restoredDepth + 1; i < m_saved.size(); ++i) {
        for (const int slot : m_saved[i].selection.slot) {
            release(slot);
        }
    }
    m_saved.resize(m_restoredDepth);
    m_selected = restored.selection;
    m_pen = restored.pen;
    m_brush = restored.brush;
    m_font = restored.font;
    for (const int slot : replaced.slot) {
        release(slot);
    }
    return true;
}

// The object table.

int MetafileDc::takeSlot() {
    // Create records do not name a slot: the player puts each new object in the lowest free one.
    // Taking the first zero count here follows the same rule, so the numbers written in later
    // SelectObject records agree with the player's. This holds only while each slot taken is
    // followed by its create record and each count that falls to zero by a DeleteObject.
    const auto free = std::find(m_slotReferences.begin(), m_slotReferences.end(), 0);
    if (free != m_slotReferences.end()) {
        *free = 1;
        return static_cast<int>(free - m_slotReferences.begin());
    }
    // The header holds the number of objects in 16 bits, so the table stops at 65535 slots.
    if (m_slotReferences.size() >= 0xFFFF) {
        fail("more objects than a metafile's table can hold");
        return -1;
    }
    m_slotReferences.push_back(1);
    return static_cast<int>(m_slotReferences.size() - 1);
}

int MetafileDc::createPen(const Pen& pen) {
    // The width is checked before a slot is taken. The -1 returned on failure is ignored by
    // select(), which then leaves the old pen in place.
    if (!recording() || !fits({pen.width})) {
        return -1;
    }
    const int slot = takeSlot();
    if (slot < 0) {
        return -1;
    }
    Record r(*this, MetaRecord::CreatePenIndirect);
    // Style, cap and join share one word: the style from bit 0, the cap from bit 8 and the join
    // from bit 12. Style 1, cap 2 and join 1 give 0x1201.
    r.out().u16(static_cast<std::uint16_t>(static_cast<unsigned>(pen.style) |
                                           static_cast<unsigned>(pen.cap) << 8 |
                                           static_cast<unsigned>(pen.join) << 12));
    r.i16(pen.width);
    // The record stores the width as a point, of which only x has a meaning.
    r.i16(0);
    r.out().u32(ColourRef(pen.colour));
    r.end();
    return slot;
}

int MetafileDc::createBrush(const Brush& brush) {
    if (!recording()) {
        return -1;
    }
    const int slot = takeSlot();
    if (slot < 0) {
        return -1;
    }
    // A brush with the Pattern style must carry its pattern, since the pointer is followed here.
    // The record for it takes the slot just reserved.
    if (brush.style == BrushStyle::Pattern) {
        writePatternBrush(*brush.pattern);
        return slot;
    }
    Record r(*this, MetaRecord::CreateBrushIndirect);
    r.out().u16(static_cast<std::uint16_t>(brush.style));
    r.out().u32(ColourRef(brush.colour));
    r.out().u16(static_cast<std::uint16_t>(brush.hatch));
    r.end();
    return slot;
}

void MetafileDc::writePatternBrush(const BrushPattern& pattern) {
    // A packed bitmap, rows bottom up and padded to 4 bytes: one bit a pixel with black and
    // white for a two-colour pattern (which the player then colours again), else 24 bits.
    const std::size_t depth = pattern.twoColour ? 1 : 24;
    // Rounds the row up to whole 32-bit units. A row 8 pixels wide takes (8 + 31) / 32 × 4 = 4
    // bytes at one bit a pixel and (192 + 31) / 32 × 4 = 24 bytes at 24 bits.
    const std::size_t stride = (static_cast<std::size_t>(pattern.width) * depth + 31) / 32 * 4;
    Record r(*this, MetaRecord::DibCreatePatternBrush);
    r.out().u16(pattern.twoColour ? 3 : 5); // a pattern, or a device-independent pattern
    r.out().u16(0);                         // colours, not palette indexes
    r.out().u32(40);
    r.out().u32(static_cast<std::uint32_t>(pattern.width));
    r.out().u32(static_cast<std::uint32_t>(pattern.height));
    r.out().u16(1);
    r.out().u16(static_cast<std::uint16_t>(depth));
    // Compression, image size, two resolutions and two colour counts, all zero, complete the
    // 40-byte header. A colour count of zero means the full table for the depth, which is two
    // entries at one bit a pixel.
    for (int i = 0; i < 6; ++i) {
        r.out().u32(0);
    }
    if (pattern.twoColour) {
        r.out().u32(0);
        r.out().u32(0xFFFFFF);
    }
    for (int y = pattern.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < pattern.width; ++x) {
            const std::uint32_t v = pattern.pixels[static_cast<std::size_t>(y * pattern.width + x)];
            if (pattern.twoColour) {
                // The leftmost pixel is the highest bit of its byte, so pixel 10 goes to bit 5 of
                // byte 1. Only the lowest bit of the value counts in a two-colour pattern.
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>((v & 1u) << (7 - x % 8));
            } else {
                const auto at = static_cast<std::size_t>(x) * 3;
                // The low byte of the pixel is stored first, because a 24-bit bitmap keeps its
                // bytes in the order blue, green, red.
                row[at] = static_cast<std::uint8_t>(v);
                row[at + 1] = static_cast<std::uint8_t>(v >> 8);
                row[at + 2] = static_cast<std::uint8_t>(v >> 16);
            }
        }
        r.out().bytes(row);
    }
    r.end();
}

int MetafileDc::createFont(const Font& font) {
    if (!recording() || !fits({font.height, font.width, font.escapement, font.weight})) {
        return -1;
    }
    const int slot = takeSlot();
    if (slot < 0) {
        return -1;
    }
    Record r(*this, MetaRecord::CreateFontIndirect);
    r.i16(font.height);
    r.i16(font.width);
    r.i16(font.escapement);
    r.i16(font.escapement); // the orientation follows the escapement
    r.i16(font.weight);
    r.out().u8(font.italic ? 1 : 0);
    r.out().u8(font.underline ? 1 : 0);
    r.out().u8(font.strikeout ? 1 : 0);
    r.out().u8(font.charSet);
    r.out().u8(0); // output precision: the default
    r.out().u8(0); // clip precision: the default
    r.out().u8(static_cast<std::uint8_t>(font.quality));
    r.out().u8(font.pitchAndFamily);
    // The face name in a fixed field, always NUL-terminated.
    const std::size_t length = std::min(font.faceName.size(), kFaceNameBytes - 1);
    // At most 31 bytes of the name are copied, so at least one zero follows. "Courier" takes 7
    // bytes and 25 zeros.
    r.out().bytes({reinterpret_cast<const std::uint8_t*>(font.faceName.data()), length});
    r.out().zeros(kFaceNameBytes - length);
    r.end();
    return slot;
}

void MetafileDc::select(Kind kind, int slot) {
    if (slot < 0) {
        return;
    }
    // The new object is selected before the old one is released, so a DeleteObject never names the
    // object this call replaces while it is still selected. The reference given by takeSlot()
    // becomes the selection's own.
    simple(MetaRecord::SelectObject, {slot});
    const int replaced = m_selected.slot[kind];
    m_selected.slot[kind] = slot;
    release(replaced);
}

void MetafileDc::release(int slot) {
    // A negative slot stands for no recorded object and is passed over. When the last reference
    // goes, the count of zero also marks the slot as free for takeSlot().
    if (slot < 0 || --m_slotReferences[static_cast<std::size_t>(slot)] > 0) {
        return;
    }
    simple(MetaRecord::DeleteObject, {slot});
}

void MetafileDc::syncPen() {
    // m_pen is the pen last synchronised for the player, and state().pen the one the caller wants.
    // Comparing only when a figure is drawn means that several changes between two figures cost
    // one object, and going back to the same pen costs none. Brush and font work the same way.
    if (m_pen != state().pen) {
        select(PenKind, createPen(state().pen));
        m_pen = state().pen;
    }
}

void MetafileDc::syncBrush() {
    if (m_brush != state().brush) {
        select(BrushKind, createBrush(state().brush));
        m_brush = state().brush;
    }
}

void MetafileDc::syncFont() {
    if (m_font != state().font) {
        select(FontKind, createFont(state().font));
        m_font = state().font;
    }
}

// Figures.

void MetafileDc::moveTo(Point p) {
    BasicDc::moveTo(p);
    simple(MetaRecord::MoveTo, {p.y, p.x});
}

void MetafileDc::lineTo(Point p) {
    syncPen();
    // Moves the tracked position to the end of the line through the base class. Calling this
    // class's own moveTo would put a MoveTo record in front of the LineTo and leave a line without
    // length.
    BasicDc::moveTo(p);
    simple(MetaRecord::LineTo, {p.y, p.x});
}

void MetafileDc::points(MetaRecord function, std::span<const Point> pts) {
    if (!recording()) {
        return;
    }
    if (pts.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) {
        fail(std::to_string(pts.size()) + " points are more than one metafile figure can hold");
        return;
    }
    for (const Point p : pts) {
        if (!fits({p.x, p.y})) {
            return;
        }
    }
    Record r(*this, function);
    r.i16(static_cast<int>(pts.size()));
    for (const Point p : pts) {
        // Lists of points store x first, unlike the y-first positions that yx() writes.
        r.i16(p.x);
        r.i16(p.y);
    }
    r.end();
}

void MetafileDc::polyline(std::span<const Point> pts) {
    syncPen();
    points(MetaRecord::Polyline, pts);
}

void MetafileDc::polygon(std::span<const Point> pts) {
    syncPen();
    syncBrush();
    points(MetaRecord::Polygon, pts);
}

void MetafileDc::polyPolygon(std::span<const Point> pts, std::span<const int> counts) {
    syncPen();
    syncBrush();
    if (!recording()) {
        return;
    }
    // The polygons whose points are all there.
    std::size_t used = 0;
    std::size_t polygons = 0;
    for (const int count : counts) {
        // used never exceeds pts.size(), so the subtraction cannot wrap. With 10 points and counts
        // of 4, 4 and 4, the third polygon finds only 2 points left, so two polygons with 8 points
        // are written.
        if (count < 0 || static_cast<std::size_t>(count) > pts.size() - used) {
            break;
        }
        // Both the points of one polygon and the number of polygons go into unsigned 16-bit
        // fields, so a larger figure is refused before the record is opened.
        if (count > 0xFFFF) {
            fail(std::to_string(count) + " points are more than one metafile polygon can hold");
            return;
        }
        used += static_cast<std::size_t>(count);
        ++polygons;
    }
    if (polygons > 0xFFFF) {
        fail(std::to_string(polygons) + " polygons are more than one metafile figure can hold");
        return;
    }
    for (const Point p : pts.first(used)) {
        if (!fits({p.x, p.y})) {
            return;
        }
    }
    Record r(*this, MetaRecord::PolyPolygon);
    r.out().u16(static_cast<std::uint16_t>(polygons));
    for (std::size_t i = 0; i < polygons; ++i) {
        r.out().u16(static_cast<std::uint16_t>(counts[i]));
    }
    for (const Point p : pts.first(used)) {
        r.i16(p.x);
        r.i16(p.y);
    }
    r.end();
}

void MetafileDc::rectangle(const Rect& b) {
    syncPen();
    syncBrush();
    box(MetaRecord::Rectangle, b);
}

void MetafileDc::ellipse(const Rect& b) {
    syncPen();
    syncBrush();
    box(MetaRecord::Ellipse, b);
}

void MetafileDc::roundRect(const Rect& b, Size corner) {
    syncPen();
    syncBrush();
    simple(MetaRecord::RoundRect, {corner.height, corner.width, b.bottom, b.right, b.top, b.left});
}

void MetafileDc::arc(const Rect& b, Point start, Point end) {
    syncPen();
    // The whole argument list is reversed: end, start, then the box from bottom to left, with y
    // before x throughout. An arc has no inside, so only the pen is brought up to date; pie and
    // chord need the brush too.
    simple(MetaRecord::Arc, {end.y, end.x, start.y, start.x, b.bottom, b.right, b.top, b.left});
}

void MetafileDc::pie(const Rect& b, Point start, Point end) {
    syncPen();
    syncBrush();
    simple(MetaRecord::Pie, {end.y, end.x, start.y, start.x, b.bottom, b.right, b.top, b.left});
}

void MetafileDc::chord(const Rect& b, Point start, Point end) {
    syncPen();
    syncBrush();
    simple(MetaRecord::Chord, {end.y, end.x, start.y, start.x, b.bottom, b.right, b.top, b.left});
}

// Text.

const RealisedFont& MetafileDc::measuringFont() const {
    const Font& font = state().font;
    // heightToDevice drops the sign, which tells character height from cell height, so it is put
    // back on the next line. A height of -240 in twips at 96 pixels an inch becomes 16 and then
    // -16. The minimum of 1 keeps a very small font from reaching 0, which would ask for the
    // default size.
    const int magnitude = std::max(1, mapping().heightToDevice(font.height < 0 ? -font.height : font.height));
    const int height = font.height == 0 ? 0 : font.height < 0 ? -magnitude : magnitude;
    return realiseFont(font, height, mapping().widthToDevice(font.width));
}

Size MetafileDc::textExtent(std::string_view text) {
    const RealisedFont& realised = measuringFont();
    // Measured as the raster Dc draws it: in the font's character set or symbol face.
    long long width = FontText::decodesAsWindows1252(state().font)
                          ? realised.advance(text)
                          : realised.metrics.horizontalAdvance(FontText(text, state().font).text());
    // Justification extras are in device pixels, like the width so far, so they are added before
    // the conversion to logical units.
    for (const int extra : justificationExtras(text, state().breakExtra, state().breakCount)) {
        width += extra;
    }
    // The sum is kept in 64 bits and limited here, so that a very long text cannot overflow the
    // int passed to the mapping.
    const auto clamped = static_cast<int>(std::clamp<long long>(width, -kCoordinateLimit, kCoordinateLimit));
    return {mapping().widthToLogical(clamped), mapping().heightToLogical(realised.height())};
}

TextMetrics MetafileDc::textMetrics() {
    const RealisedFont& r = measuringFont();
    const Mapping& m = mapping();
    return {m.heightToLogical(r.height()),        m.heightToLogical(r.ascent),
            m.heightToLogical(r.descent),         m.heightToLogical(r.internalLeading),
            m.widthToLogical(r.averageCharWidth), m.widthToLogical(r.maxCharWidth)};
}

void MetafileDc::textOut(Point p, std::string_view text) {
    syncFont();
    if (!recording() || !fitsText(text) || !fits({p.x, p.y})) {
        return;
    }
    Record r(*this, MetaRecord::TextOut);
    r.i16(static_cast<int>(text.size()));
    r.out().bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // An odd text gets a padding byte so that the position after it starts on a word boundary. The
    // length field still holds the real number of bytes.
    if (text.size() % 2 != 0) {
        r.out().u8(0);
    }
    r.yx(p);
    r.end();
    // In this mode the player moves its own position after drawing, so no MoveTo is written. The
    // tracked position is moved through the base class to stay in step, with the width added in
    // device pixels before the sum is converted back.
    if (state().textAlign.updateCurrentPosition) {
        const Point at = mapping().toDevice(currentPosition());
        BasicDc::moveTo(mapping().toLogical({at.x + mapping().widthToDevice(textExtent(text).width), at.y}));
    }
}

void MetafileDc::extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                            std::span<const int> advances) {
    syncFont();
    if (!recording() || !fitsText(text) || !fits({p.x, p.y})) {
        return;
    }
    // The options count only with a rectangle; without one the record holds none.
    const bool withRect = rect != nullptr && (options.opaque || options.clipped);
    if (withRect && !fits({rect->left, rect->top, rect->right, rect->bottom})) {
        return;
    }
    // Characters past the given advances take the font's own.
    std::vector<int> spacing;
    if (!advances.empty()) {
        spacing.assign(advances.begin(), advances.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(advances.size(), text.size())));
        // The record holds a width for each byte of the text or none at all, so a short list is
        // filled up. For "abc" with the single advance 10, the spacing is 10 and then the measured
        // widths of b and c.
        for (std::size_t i = spacing.size(); i < text.size(); ++i) {
            spacing.push_back(textExtent(text.substr(i, 1)).width);
        }
        for (const int a : spacing) {
            if (!fits({a})) {
                return;
            }
        }
    }
    Record r(*this, MetaRecord::ExtTextOut);
    // Here the position comes before the text, the opposite of the TextOut record.
    r.yx(p);
    r.i16(static_cast<int>(text.size()));
    std::uint16_t flags = 0;
    if (withRect) {
        flags = static_cast<std::uint16_t>((options.opaque ? kEtoOpaque : 0) |
                                           (options.clipped ? kEtoClipped : 0));
    }
    r.out().u16(flags);
    if (withRect) {
        r.i16(rect->left);
        r.i16(rect->top);
        r.i16(rect->right);
        r.i16(rect->bottom);
    }
    r.out().bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (text.size() % 2 != 0) {
        r.out().u8(0);
    }
    for (const int a : spacing) {
        r.i16(a);
    }
    r.end();
}

// Blocks.

void MetafileDc::fillRect(const Rect& rect, const Brush& brush) {
    // Brings the Dc's own brush up to date first, so that the comparison below and the reselection
    // after the fill both refer to the brush the Dc has chosen.
    syncBrush();
    // The record stores a width and a height, so the differences are checked and not the right and
    // bottom edges.
    if (!recording() || !fits({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top})) {
        return;
    }
    const auto transfer = [&] {
        Record r(*this, MetaRecord::PatBlt);
        r.out().u32(static_cast<std::uint32_t>(BlitOp::PatCopy));
        r.i16(rect.bottom - rect.top);
        r.i16(rect.right - rect.left);
        r.i16(rect.top);
        r.i16(rect.left);
        r.end();
    };
    if (m_brush == brush) {
        transfer();
        return;
    }
    // A brush of its own for this fill, then the selected one again.
    const int own = createBrush(brush);
    if (own < 0) {
        return;
    }
    simple(MetaRecord::SelectObject, {own});
    transfer();
    // Selected again before the release below, so that the fill's brush is no longer in use when
    // its DeleteObject is played.
    if (m_selected.slot[BrushKind] >= 0) {
        simple(MetaRecord::SelectObject, {m_selected.slot[BrushKind]});
    }
    release(own);
}

void MetafileDc::invertRect(const Rect& rect) {
    if (!recording() || !fits({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top})) {
        return;
    }
    // Inverting depends on the destination alone, so no brush is synchronised before this record.
    Record r(*this, MetaRecord::PatBlt);
    r.out().u32(static_cast<std::uint32_t>(BlitOp::DstInvert));
    r.i16(rect.bottom - rect.top);
    r.i16(rect.right - rect.left);
    r.i16(rect.top);
    r.i16(rect.left);
    r.end();
}

bool MetafileDc::patBlt(const Rect& rect, BlitOp op) {
    // False means only that the operation needs a source or is not a ternary code. A rectangle
    // that does not fit still returns true, and the failure is reported by finish().
    if (!IsPatternOp(op)) {
        return false;
    }
    syncBrush();
    if (!recording() || !fits({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top})) {
        return true;
    }
    Record r(*this, MetaRecord::PatBlt);
    r.out().u32(static_cast<std::uint32_t>(op));
    r.i16(rect.bottom - rect.top);
    r.i16(rect.right - rect.left);
    r.i16(rect.top);
    r.i16(rect.left);
    r.end();
    return true;
}

bool MetafileDc::floodFill(Point p, Rgb colour, bool surface) {
    syncBrush();
    // A recording has no pixels to search, so the answer is true whatever the player will find to
    // fill; a point out of range is left for finish() to report.
    if (!recording() || !fits({p.x, p.y})) {
        return true;
    }
    Record r(*this, MetaRecord::ExtFloodFill);
    r.i16(surface ? 1 : 0);
    r.out().u32(ColourRef(colour));
    r.yx(p);
    r.end();
    return true;
}

bool MetafileDc::stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                            Size sourceSize, BlitOp op) {
    if (!IsSourceOp(op) || source.isNull()) {
        return false;
    }
    if (!recording() || !fits({destination.x, destination.y, destinationSize.width, destinationSize.height,
                               sourceOrigin.x, sourceOrigin.y, sourceSize.width, sourceSize.height})) {
        return true;
    }
    // RGB32 gives one 32-bit value a pixel with blue in the low byte, which the loop below relies
    // on. The whole image is stored, even if sourceOrigin and sourceSize use only a part of it.
    const QImage image = source.qimage().convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::size_t>(image.width());
    const auto height = static_cast<std::size_t>(image.height());
    // Rounds the row up to four bytes: a width of 5 needs 15 bytes and takes (15 + 3) / 4 × 4 =
    // 16, so one zero ends each row.
    const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
    // Tested by division, so that rowBytes × height need not be computed before it is known to be
    // small enough. Record::end() would also catch a picture that is too large, but only after all
    // its pixels had been copied.
    if (height > 0 && rowBytes > (m_maxBytes - m_bytes.size()) / height) {
        fail("the picture is larger than a metafile can hold (" + std::to_string(m_maxBytes) + " bytes)");
        return true;
    }
    Record r(*this, MetaRecord::DibStretchBlt);
    r.out().u32(static_cast<std::uint32_t>(op));
    r.i16(sourceSize.height);
    r.i16(sourceSize.width);
    r.yx(sourceOrigin);
    r.i16(destinationSize.height);
    r.i16(destinationSize.width);
    r.yx(destination);
    // A 24-bit bitmap, rows bottom to top, each padded to four bytes.
    model::ByteWriter& out = r.out();
    out.u32(kDibHeaderBytes);
    out.u32(static_cast<std::uint32_t>(width));
    out.u32(static_cast<std::uint32_t>(height));
    out.u16(1);  // planes
    out.u16(24); // bits per pixel
    out.u32(0);  // no compression
    out.u32(static_cast<std::uint32_t>(rowBytes * height));
    out.zeros(16); // resolution and colour counts: none given
    // The test comes before the decrement, so the unsigned y runs from height - 1 down to 0 and
    // the loop ends without wrapping.
    for (std::size_t y = height; y-- > 0;) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < width; ++x) {
            out.u8(static_cast<std::uint8_t>(row[x]));
            out.u8(static_cast<std::uint8_t>(row[x] >> 8));
            out.u8(static_cast<std::uint8_t>(row[x] >> 16));
        }
        out.zeros(rowBytes - width * 3);
    }
    r.end();
    return true;
}

} // namespace quillet::platform
