// The metafile records of the object table: pens, brushes and fonts created into the first free
// slot, selected and deleted by index.

#include "platform/DeviceBitmapCodec.h"
#include "platform/MetafilePlayback.h"
#include "platform/PackedDib.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillet::platform::metafile {

using model::ByteReader;

namespace {

std::string Number(std::uint64_t v) {
    return std::to_string(v);
}

} // namespace

// Reads the pen fields in record order and hands the result to create, which stores nothing when a
// read failed; that is why no read here is checked on its own.
Outcome Playback::createPen(ByteReader& in) {
    const unsigned bits = in.u16("the pen style");
    const unsigned style = bits & 0x0Fu; // then the end cap (bits 8 to 11) and join (12 to 15)
    const int width = in.i16("the pen width");
    in.skip(2, "the pen width");
    const Rgb colour = ReadColour(in);
    // Styles past inside-frame (user-defined dashes, alternate dots) draw solid.
    const PenStyle penStyle = style <= 6 ? static_cast<PenStyle>(style) : PenStyle::Solid;
    // A style word of 0x1102, for example, gives line style 2, end cap 1 and join 1. Cap and join
    // values above 2 fall back to round below.
    const unsigned cap = (bits >> 8) & 0x0Fu;
    const unsigned join = (bits >> 12) & 0x0Fu;
    // The width is signed in the record, so a stored -3 becomes a pen 3 wide.
    Pen pen{penStyle, std::abs(width), colour};
    pen.cap = cap <= 2 ? static_cast<PenCap>(cap) : PenCap::Round;
    pen.join = join <= 2 ? static_cast<PenJoin>(join) : PenJoin::Round;
    return create(pen, in);
}

Outcome Playback::createBrush(ByteReader& in) {
    const std::uint16_t style = in.u16("the brush style");
    const Rgb colour = ReadColour(in);
    const std::uint16_t hatch = in.u16("the brush hatch");
    // Solid is the starting point, and the tests below replace it only for style 1 or for style 2
    // with a hatch from 0 to 5. Style 2 with hatch 9 therefore stays solid.
    Brush brush = Brush::solid(colour);
    if (style == 1) {
        brush = Brush::hollow();
    } else if (style == 2 && hatch <= 5) {
        brush = Brush::hatched(static_cast<Hatch>(hatch), colour);
    }
    // Any other style (a pattern has no bits in this record) draws solid in its colour.
    return create(brush, in);
}

Outcome Playback::createFont(ByteReader& in) {
    Font font;
    font.height = in.i16("the font height");
    font.width = in.i16("the font width");
    font.escapement = in.i16("the font escapement");
    in.skip(2, "the font orientation");
    const int weight = in.i16("the font weight");
    font.weight = weight == 0 ? 400 : weight; // 0 asks for the usual weight
    font.italic = in.u8("the font italic flag") != 0;
    font.underline = in.u8("the font underline flag") != 0;
    font.strikeout = in.u8("the font strikeout flag") != 0;
    font.charSet = in.u8("the font character set");
    in.skip(2, "the font precision");
    const std::uint8_t quality = in.u8("the font quality");
    font.quality = quality == 1   ? FontQuality::Draft
                   : quality == 2 ? FontQuality::Proof
                                  : FontQuality::Default;
    font.pitchAndFamily = in.u8("the font pitch and family");
    // The fixed fields above take 18 bytes. A record that ends right after them gives an empty
    // face name rather than a failure, because the name is taken from the bytes that are left and
    // not read through in.
    if (in.ok()) {
        // The face name fills the rest of the record, at most 32 bytes, up to its first NUL.
        const auto face = rest(in).first(std::min<std::size_t>(rest(in).size(), 32));
        const auto end = std::find(face.begin(), face.end(), std::uint8_t{0});
        font.faceName.assign(face.begin(), end);
    }
    return create(std::move(font), in);
}

namespace {

// The depth of a packed bitmap and the colour of its first table entry (0xRRGGBB), from its
// header; nothing when the header is cut short.
struct DibHead {
    int depth = 0;
    std::uint32_t firstColour = 0;
};

std::optional<DibHead> ReadDibHead(std::span<const std::uint8_t> dib) {
    ByteReader in(dib);
    const std::uint32_t size = in.u32("the bitmap header size");
    DibHead head;
    // The 12-byte header has 16-bit sizes, so its depth follows 4 + 6 bytes; in the longer headers
    // it follows 4 + 10.
    if (size == 12) {
        in.skip(6, "the bitmap header");
        head.depth = in.u16("the bitmap depth");
    } else {
        in.skip(10, "the bitmap header");
        head.depth = in.u16("the bitmap depth");
        // Sixteen header bytes are consumed by now, so a 40-byte header leaves 24 to skip before
        // the colour table. The test keeps a size below 16 from wrapping round in the unsigned
        // subtraction.
        in.skip(size >= 16 ? size - 16 : 0, "the bitmap header");
    }
    const std::uint8_t blue = in.u8("the colour table");
    const std::uint8_t green = in.u8("the colour table");
    const std::uint8_t red = in.u8("the colour table");
    // One check covers the reads above, so a header that stops anywhere before the end of the
    // first table entry gives nothing.
    if (!in.ok()) {
        return std::nullopt;
    }
    head.firstColour = std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
    return head;
}

} // namespace

// A bitmap that does not decode still makes a hollow brush. Later records name objects by slot, so
// leaving this one out would move the objects created after it to other indexes.
Outcome Playback::createDibPatternBrush(ByteReader& in) {
    const std::uint16_t style = in.u16("the brush style");
    const std::uint16_t usage = in.u16("the colour usage");
    if (!in.ok()) {
        return Outcome::Played;
    }
    // A pattern (style 3) always holds colours; a device-independent pattern says which.
    const DibColours colours = style != 3 && usage == 1 ? DibColours::PaletteIndexes : DibColours::Rgb;
    // Decoding works on a view of the remaining bytes and leaves in where it is, so ReadDibHead
    // below sees the same bitmap from its first byte.
    auto pattern = DecodePackedDib(rest(in), colours, in.offset(), paletteColours());
    Brush brush = Brush::hollow();
    if (pattern.ok()) {
        // A one-bit pattern made from a device bitmap (style 3) takes the text and background
        // colours where it is drawn, as that bitmap would.
        const auto head = ReadDibHead(rest(in));
        std::optional<std::uint32_t> zero;
        if (style == 3 && head && head->depth == 1) {
            zero = head->firstColour;
        }
        brush = patternBrush(in, pattern.value().image, zero);
    }
    return create(brush, in);
}

Outcome Playback::createPatternBrush(ByteReader& in) {
    // A device-dependent bitmap description whose bits field is unused, 18 reserved bytes, then
    // the pattern's bits.
    model::DeviceBitmap bitmap;
    bitmap.type = in.i16("the pattern type");
    bitmap.width = in.i16("the pattern width");
    bitmap.height = in.i16("the pattern height");
    bitmap.widthBytes = in.i16("the pattern widthBytes");
    bitmap.planes = in.u8("the pattern planes");
    bitmap.bitsPerPixel = in.u8("the pattern depth");
    in.skip(4 + 18, "the pattern header");
    if (!in.ok()) {
        return Outcome::Played;
    }
    // When the description asks for more bytes than the record holds, the copy stops at the
    // record's end.
    const auto bits = rest(in).first(std::min(rest(in).size(), bitmap.bitByteCount()));
    bitmap.bits.assign(bits.begin(), bits.end());
    const QImage pattern = DecodeDeviceBitmap(bitmap);
    Brush brush = Brush::hollow();
    if (!pattern.isNull()) {
        // For a single plane of one bit, black pixels become the pattern's 0s; deeper bitmaps keep
        // their own colours.
        const bool monochrome = bitmap.planes == 1 && bitmap.bitsPerPixel == 1;
        brush = patternBrush(in, pattern, monochrome ? std::optional<std::uint32_t>(0) : std::nullopt);
    }
    return create(brush, in);
}

// Copies the image row by row from the top and works out its mean colour on the way. The mean
// comes from the image's own colours even when the stored pixels are only 0 and 1.
Brush Playback::patternBrush(ByteReader& in, const QImage& image, std::optional<std::uint32_t> zeroColour) {
    // The charge comes before the reserve, so an image past the limit costs no memory here. The
    // product is taken in 64 bits because two int sizes can overflow an int.
    if (!chargePixels(in, std::int64_t{image.width()} * image.height())) {
        return Brush::hollow();
    }
    auto pattern = std::make_shared<BrushPattern>();
    pattern->width = image.width();
    pattern->height = image.height();
    pattern->twoColour = zeroColour.has_value();
    pattern->pixels.reserve(static_cast<std::size_t>(image.width()) *
                            static_cast<std::size_t>(image.height()));
    std::uint64_t sums[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        // Each scan line is read as 32-bit pixels, so callers must pass an image in such a format;
        // the mask drops the top byte.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t rgb = row[x] & 0xFFFFFFu;
            sums[0] += (rgb >> 16) & 0xFFu;
            sums[1] += (rgb >> 8) & 0xFFu;
            sums[2] += rgb & 0xFFu;
            pattern->pixels.push_back(zeroColour ? (rgb == *zeroColour ? 0u : 1u) : rgb);
        }
    }
    const auto count = static_cast<std::uint64_t>(image.width()) * static_cast<std::uint64_t>(image.height());
    // Adding half the count rounds to nearest: one black and one white pixel sum to 255 in each
    // channel, and (255 + 1) / 2 gives 128.
    auto mean = [count](std::uint64_t sum) { return static_cast<std::uint8_t>((sum + count / 2) / count); };
    return Brush::patterned(std::move(pattern), {mean(sums[0]), mean(sums[1]), mean(sums[2])});
}

Outcome Playback::createPalette(ByteReader& in) {
    in.skip(2, "the palette version");
    const std::size_t count = in.u16("the palette entry count");
    // An entry takes 4 bytes, so 10 entries with 39 bytes left fail, as 39 / 4 is 9. The failure
    // also keeps the loop from running and create from storing the palette.
    if (in.ok() && count > in.remaining() / 4) {
        in.fail(std::to_string(count) + " palette entries do not fit in the record");
    }
    PaletteObject palette;
    for (std::size_t i = 0; i < count && in.ok(); ++i) {
        const std::uint32_t red = in.u8("a palette entry");
        const std::uint32_t green = in.u8("a palette entry");
        const std::uint32_t blue = in.u8("a palette entry");
        in.skip(1, "a palette entry's flags");
        palette.colours.push_back(red << 16 | green << 8 | blue);
    }
    return create(std::move(palette), in);
}

Outcome Playback::selectPalette(ByteReader& in) {
    const TableEntry* entry = entryAt(in);
    // A null palette has two causes: entryAt failed, which also stops playing through in, or the
    // slot holds another kind of object, which only counts as a skipped record.
    const auto* palette = entry != nullptr ? std::get_if<PaletteObject>(entry) : nullptr;
    if (palette == nullptr) {
        return Outcome::Skipped;
    }
    // The colours are copied, so deleting or replacing the table entry later does not change the
    // selected palette.
    m_palette = palette->colours;
    return Outcome::Played;
}

// Every create record shown here ends in this call. Lowest slot first is a rule of the format's
// indexes: records name an object by the slot it must have landed in. A failed read leaves the
// table as it was, and the failure travels in in, not in the outcome.
Outcome Playback::create(TableEntry entry, ByteReader& in) {
    if (!in.ok()) {
        return Outcome::Played;
    }
    if (m_freeSlots.empty()) {
        in.failAt(0, "the object table of " + Number(m_objects.size()) + " entries is full");
        return Outcome::Played;
    }
    // With free slots 1, 4 and 5, pop_heap moves 1 to the back of the vector, where it is used and
    // then removed. The comparison must match the one in deleteObject, or the heap order breaks.
    std::pop_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<>());
    m_objects[m_freeSlots.back()] = std::move(entry);
    m_freeSlots.pop_back();
    return Outcome::Played;
}

TableEntry* Playback::entryAt(ByteReader& in) {
    const std::uint16_t index = in.u16("the object index");
    if (!in.ok()) {
        return nullptr;
    }
    if (index >= m_objects.size()) {
        in.failAt(0,
                  "object index " + Number(index) + " is outside the table of " + Number(m_objects.size()));
        return nullptr;
    }
    TableEntry& entry = m_objects[index];
    // An empty slot holds monostate and has its index in m_freeSlots; create and deleteObject
    // change both together.
    if (std::holds_alternative<std::monostate>(entry)) {
        in.failAt(0, "object index " + Number(index) + " holds no object");
        return nullptr;
    }
    return &entry;
}

Outcome Playback::selectObject(ByteReader& in) {
    const TableEntry* entry = entryAt(in);
    // The failure is already in in and ends playing, so the record is not counted as skipped as
    // well.
    if (entry == nullptr) {
        return Outcome::Played;
    }
    if (const auto* pen = std::get_if<Pen>(entry)) {
        m_dc.selectPen(*pen);
    } else if (const auto* brush = std::get_if<Brush>(entry)) {
        m_dc.selectBrush(*brush);
    } else if (const auto* region = std::get_if<RegionObject>(entry)) {
        if (chargeRegion(in, *region)) {
            m_dc.selectClipRegion(&region->rects); // selecting a region clips to it
        }
    } else if (const auto* font = std::get_if<Font>(entry)) {
        m_dc.selectFont(*font);
        // From here on text uses the metafile's own choice of font instead of the device's
        // default.
        m_fontChosen = true;
    } else {
        // Palettes end up here, since they are selected by a record of their own.
        return Outcome::Skipped;
    }
    return Outcome::Played;
}

Outcome Playback::deleteObject(ByteReader& in) {
    // entryAt refuses an empty slot, so deleting the same index twice is a failure and cannot put
    // the slot on the free heap twice.
    if (TableEntry* entry = entryAt(in)) {
        *entry = std::monostate{};
        // The slot's index is its distance from the start of the table. With 3 and 4 free,
        // deleting 1 makes 1 the next slot to be filled.
        m_freeSlots.push_back(static_cast<std::uint32_t>(entry - m_objects.data()));
        std::push_heap(m_freeSlots.begin(), m_freeSlots.end(), std::greater<>());
    }
    return Outcome::Played;
}

} // namespace quillet::platform::metafile
