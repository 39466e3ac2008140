// The metafile records that draw: figures, text and bitmap transfers.

#include "platform/DeviceBitmapCodec.h"
#include "platform/FontText.h"
#include "platform/Image.h"
#include "platform/MetafilePlayback.h"
#include "platform/PackedDib.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quillet::platform::metafile {

using model::ByteReader;

namespace {

// The result is a view of the record's own bytes, not a copy, so it is good only while those bytes
// stay in place.
std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

// Replaces out with count points of 4 bytes each. The size test comes before reserve, so a count
// the record cannot hold allocates nothing: with 10 bytes left, 2 points pass and 3 fail. The
// limit applies to m_points, which adds up over calls, rather than to this one count.
bool Playback::readPoints(ByteReader& in, std::size_t count, std::vector<Point>& out) {
    if (count > in.remaining() / 4) {
        in.fail(std::to_string(count) + " points do not fit in the record");
        return false;
    }
    m_points += count;
    if (m_points > m_limits.maxPoints) {
        in.failAt(0, "more than " + std::to_string(m_limits.maxPoints) + " points in all");
        return false;
    }
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(ReadXY(in));
    }
    return in.ok();
}

// Adds to a running total that is not taken back on refusal, so once the limit is passed every
// later bitmap is refused too.
bool Playback::chargePixels(ByteReader& in, std::int64_t pixels) {
    m_pixels += pixels;
    if (m_pixels > m_limits.maxBitmapPixels) {
        in.failAt(0, "more than " + std::to_string(m_limits.maxBitmapPixels) + " bitmap pixels in all");
        return false;
    }
    return true;
}

// The parameters are stored in the reverse of the call's order: end, start, then box. A failed
// read also returns Played, here and in the other methods, because the reader itself keeps the
// error. Any function other than Arc or Pie is drawn as a chord.
Outcome Playback::arcFamily(MetaRecord function, ByteReader& in) {
    const Point end = ReadYX(in);
    const Point start = ReadYX(in);
    const Rect box = ReadBox(in);
    if (!in.ok()) {
        return Outcome::Played;
    }
    if (function == MetaRecord::Arc) {
        m_dc.arc(box, start, end);
    } else if (function == MetaRecord::Pie) {
        m_dc.pie(box, start, end);
    } else {
        m_dc.chord(box, start, end);
    }
    return Outcome::Played;
}

Outcome Playback::polyPoints(MetaRecord function, ByteReader& in) {
    const int count = in.i16("the point count");
    if (in.ok() && count < 0) {
        in.failAt(0, "a negative point count");
    }
    std::vector<Point> points;
    // The order of the tests matters: the cast is reached only once a negative count has failed
    // the reader, so -1 never turns into a huge size.
    if (!in.ok() || !readPoints(in, static_cast<std::size_t>(count), points)) {
        return Outcome::Played;
    }
    function == MetaRecord::Polygon ? m_dc.polygon(points) : m_dc.polyline(points);
    return Outcome::Played;
}

// All the point counts come first, then the points of all polygons in one run, so the counts must
// be summed before any point can be read.
Outcome Playback::polyPolygon(ByteReader& in) {
    const std::size_t polygons = in.u16("the polygon count");
    // Each count takes 2 bytes.
    if (in.ok() && polygons > in.remaining() / 2) {
        in.fail(std::to_string(polygons) + " polygon counts do not fit in the record");
    }
    std::vector<int> counts;
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons && in.ok(); ++i) {
        counts.push_back(in.u16("a polygon's point count"));
        // The sum cannot wrap even in 32 bits: 65535 polygons of 65535 points make 4294836225.
        total += static_cast<std::size_t>(counts.back());
    }
    std::vector<Point> points;
    if (!in.ok() || !readPoints(in, total, points)) {
        return Outcome::Played;
    }
    m_dc.polyPolygon(points, counts);
    return Outcome::Played;
}

// Must run before charExtraAdvances, which measures with the font the Dc holds at that moment. The
// flag is set even when the Dc already has an equal font and nothing is selected.
void Playback::selectDefaultFontOnce() {
    if (!m_fontChosen) {
        m_fontChosen = true;
        if (const Font font = deviceDefaultFont(); m_dc.font() != font) {
            m_dc.selectFont(font);
        }
    }
}

// Returns one advance per byte of text, or nothing when there is no extra to add, which tells the
// callers to leave the spacing to the Dc. A character of several bytes has its whole advance on
// its first byte and 0 on the others: a two-byte character 10 wide with an extra of 2 gives 12, 0.
std::vector<int> Playback::charExtraAdvances(std::string_view text) {
    std::vector<int> advances;
    if (m_charExtra == 0 || text.empty()) {
        return advances;
    }
    // Widths are measured without the justification, which the Dc adds to the advances itself.
    if (m_breakCount != 0) {
        m_dc.setTextJustification(0, 0);
    }
    const FontText characters(text, m_dc.font());
    advances.assign(text.size(), 0);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::size_t first = characters.firstByte(i);
        advances[first] = m_dc.textExtent(text.substr(first, characters.byteCount(i))).width + m_charExtra;
    }
    // Puts back what was cleared above, since the text is drawn after this returns and still needs
    // its justification.
    if (m_breakCount != 0) {
        m_dc.setTextJustification(m_breakExtra, m_breakCount);
    }
    return advances;
}

Outcome Playback::textOut(ByteReader& in) {
    const int length = in.i16("the text length");
    if (in.ok() && length < 0) {
        in.failAt(0, "a negative text length");
    }
    if (!in.ok()) {
        return Outcome::Played;
    }
    // The text is padded to a whole word before the reference point.
    const auto n = static_cast<std::size_t>(length);
    // A length of 5 takes 6 bytes. The view below covers only the 5, while the skip passes all 6
    // so that the point is read from the right place.
    const std::size_t padded = n + (n & 1);
    if (!in.require(padded, "the text")) {
        return Outcome::Played;
    }
    const std::string_view text = Text(rest(in).first(n));
    in.skip(padded, "the text");
    const Point at = ReadYX(in);
    if (in.ok()) {
        selectDefaultFontOnce();
        // Only extTextOut takes advances, so it stands in for the plain call when there is a
        // character extra.
        if (const std::vector<int> advances = charExtraAdvances(text); !advances.empty()) {
            m_dc.extTextOut(at, {}, nullptr, text, advances);
        } else {
            m_dc.textOut(at, text);
        }
    }
    return Outcome::Played;
}

Outcome Playback::extTextOut(ByteReader& in) {
    const Point at = ReadYX(in);
    const int length = in.i16("the text length");
    const std::uint16_t flags = in.u16("the text options");
    if (in.ok() && length < 0) {
        in.failAt(0, "a negative text length");
    }
    if (!in.ok()) {
        return Outcome::Played;
    }
    const auto n = static_cast<std::size_t>(length);
    const std::size_t padded = n + (n & 1);
    const std::size_t left = in.remaining();
    const TextOptions options{(flags & kEtoOpaque) != 0, (flags & kEtoClipped) != 0};
    bool hasRect = options.opaque || options.clipped;
    if (!hasRect) {
        // Some writers store the rectangle without asking for it; only the size tells.
        auto fits = [&](std::size_t head) {
            // The three sizes are bare text, padded text, and padded text followed by a 2-byte
            // advance per byte; head is 8 when four coordinates come first.
            return left == head + n || left == head + padded || left == head + padded + 2 * n;
        };
        // When both readings fit, the one without a rectangle wins. With n = 5, 14 bytes left can
        // only be 8 + 6, so there is a rectangle; with n = 4, 12 bytes could be 8 + 4 or 4 + 8,
        // and are read as text and advances.
        hasRect = fits(8) && !fits(0);
    }
    Rect rect;
    if (hasRect) {
        rect.left = in.i16("the text rectangle");
        rect.top = in.i16("the text rectangle");
        rect.right = in.i16("the text rectangle");
        rect.bottom = in.i16("the text rectangle");
    }
    // Only the text itself is required: the padding byte may be absent at the end of the record,
    // which is why the skip below is capped at what remains.
    if (!in.require(n, "the text")) {
        return Outcome::Played;
    }
    const std::string_view text = Text(rest(in).first(n));
    in.skip(std::min(padded, in.remaining()), "the text");
    std::vector<int> advances;
    // Advances are taken only as a complete set; a shorter tail is ignored and the text is spaced
    // as if none were given.
    if (n > 0 && in.remaining() >= 2 * n) {
        advances.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            advances.push_back(in.i16("the character advances"));
        }
    }
    // A rectangle found by size alone was read just to get past it, and is not handed to the Dc.
    const bool useRect = options.opaque || options.clipped;
    selectDefaultFontOnce();
    if (advances.empty()) {
        advances = charExtraAdvances(text); // given advances leave the character extra out
    }
    m_dc.extTextOut(at, options, useRect ? &rect : nullptr, text, advances);
    return Outcome::Played;
}

Outcome Playback::patBlt(ByteReader& in) {
    const std::uint32_t operation = in.u32("the raster operation");
    // Height is stored before width, and both are signed, hence normalisedRect below.
    const int height = in.i16("the height");
    const int width = in.i16("the width");
    const Point at = ReadYX(in);
    if (!in.ok()) {
        return Outcome::Played;
    }
    return m_dc.patBlt(normalisedRect(at, Size{width, height}), static_cast<BlitOp>(operation))
               ? Outcome::Played
               : Outcome::Skipped;
}

Outcome Playback::setPixel(ByteReader& in) {
    const Rgb colour = ReadColour(in);
    const Point at = ReadYX(in);
    if (in.ok()) {
        // The pixel is a rectangle one unit each way: the point (5, 7) fills from (5, 7) to (6,
        // 8).
        m_dc.fillRect({at.x, at.y, at.x + 1, at.y + 1}, Brush::solid(colour));
    }
    return Outcome::Played;
}

Outcome Playback::floodFill(MetaRecord function, ByteReader& in) {
    // The mode word is read only for ExtFloodFill, thanks to the short circuit; reading it for the
    // other function would take the first word of the colour.
    const bool surface = function == MetaRecord::ExtFloodFill && in.u16("the fill mode") == 1;
    const Rgb colour = ReadColour(in);
    const Point at = ReadYX(in);
    if (!in.ok()) {
        return Outcome::Played;
    }
    return m_dc.floodFill(at, colour, surface) ? Outcome::Played : Outcome::Skipped;
}

Outcome Playback::setDibToDevice(ByteReader& in) {
    const DibColours colours = in.u16("the colour usage") == 1 ? DibColours::PaletteIndexes : DibColours::Rgb;
    const int scanCount = in.u16("the scan count");
    const int startScan = in.u16("the first scan");
    const Point source = ReadYX(in);
    // A size read as a point: x is the width and y the height. It serves for both source and
    // destination, so nothing is scaled.
    const Point size = ReadYX(in);
    const Point destination = ReadYX(in);
    if (!in.ok()) {
        return Outcome::Played;
    }
    auto dib = DecodePackedDib(rest(in), colours, in.offset(), paletteColours());
    // Only bits that hold the whole picture from its first scan are drawn; bands of it are not.
    if (!dib.ok() || startScan != 0 || scanCount < dib.value().image.height()) {
        return Outcome::Skipped;
    }
    Point from = source;
    if (dib.value().bottomUp) {
        // The source's coordinates start at the bottom row of a bottom-up bitmap.
        from.y = dib.value().image.height() - source.y - size.y;
    }
    return drawBitmap(in, dib.value().image, destination, {size.x, size.y}, from, {size.x, size.y},
                      static_cast<std::uint32_t>(BlitOp::SrcCopy));
}

// Reads the fields that the transfer functions share in stored order, with the optional ones taken
// only where the function has them, then draws either a pattern or a decoded bitmap.
Outcome Playback::bitmapTransfer(MetaRecord function, ByteReader& in, std::uint32_t words) {
    const bool stretch = function != MetaRecord::BitBlt && function != MetaRecord::DibBitBlt;
    // The transfers without a source hold a reserved word instead and nothing after the
    // destination; the high byte of the function counts their parameter words.
    const bool sourceless =
        function != MetaRecord::StretchDib && words == (static_cast<std::uint32_t>(function) >> 8) + 3;
    const std::uint32_t operation = in.u32("the raster operation");
    DibColours colours = DibColours::Rgb;
    if (function == MetaRecord::StretchDib) {
        colours = in.u16("the colour usage") == 1 ? DibColours::PaletteIndexes : DibColours::Rgb;
    }
    Size sourceSize;
    if (stretch) {
        sourceSize.height = in.i16("the source height");
        sourceSize.width = in.i16("the source width");
    }
    const Point source = ReadYX(in);
    // With this word a plain transfer has 2 + 2 + 1 + 2 + 2 = 9 parameter words, and a stretching
    // one 11 with its source size. The 3 added in the test above are the record's size and
    // function, giving 12 and 14 words.
    if (sourceless) {
        in.skip(2, "the reserved word");
    }
    const Point size = ReadYX(in);
    const Size destinationSize{size.x, size.y};
    const Point destination = ReadYX(in);
    if (!in.ok()) {
        return Outcome::Played;
    }
    if (!stretch) {
        sourceSize = destinationSize;
    }
    if (sourceless) {
        return m_dc.patBlt(normalisedRect(destination, destinationSize), static_cast<BlitOp>(operation))
                   ? Outcome::Played
                   : Outcome::Skipped;
    }

    if (function == MetaRecord::BitBlt || function == MetaRecord::StretchBlt) {
        // A device-dependent bitmap: its description (with or without the unused 4-byte bits
        // field; the record's size tells which), then its bits.
        model::DeviceBitmap bitmap;
        bitmap.type = in.i16("the bitmap type");
        bitmap.width = in.i16("the bitmap width");
        bitmap.height = in.i16("the bitmap height");
        bitmap.widthBytes = in.i16("the bitmap widthBytes");
        bitmap.planes = in.u8("the bitmap planes");
        bitmap.bitsPerPixel = in.u8("the bitmap depth");
        if (!in.ok()) {
            return Outcome::Played;
        }
        const std::size_t count = bitmap.bitByteCount();
        // If the bits need 32 bytes, 36 remaining means the field is there and is skipped, while
        // exactly 32 means it is not.
        if (in.remaining() != count && in.remaining() >= count + 4) {
            in.skip(4, "the bitmap bits field");
        }
        // A record that ends early hands the decoder fewer bits than the bitmap calls for, instead
        // of reading past the end.
        const auto bits = rest(in).first(std::min(count, in.remaining()));
        bitmap.bits.assign(bits.begin(), bits.end());
        const QImage image = DecodeDeviceBitmap(bitmap);
        if (image.isNull()) {
            return Outcome::Skipped;
        }
        return drawBitmap(in, image, destination, destinationSize, source, sourceSize, operation);
    }

    auto dib = DecodePackedDib(rest(in), colours, in.offset(), paletteColours());
    if (!dib.ok()) {
        return Outcome::Skipped;
    }
    Point from = source;
    // Only StretchDib has its source row turned over; the other transfers with a
    // device-independent bitmap use it as stored.
    if (function == MetaRecord::StretchDib && dib.value().bottomUp) {
        // The bits' own coordinates start at the bottom row of a bottom-up bitmap.
        from.y = dib.value().image.height() - source.y - sourceSize.height;
    }
    return drawBitmap(in, dib.value().image, destination, destinationSize, from, sourceSize, operation);
}

// The last step of every bitmap record. The whole image is charged, however small the part copied,
// and the product is taken in 64 bits so that large sides do not overflow. Going over the limit
// fails the reader, whereas a transfer the Dc declines is only Skipped.
Outcome Playback::drawBitmap(ByteReader& in, const QImage& image, Point destination, Size destinationSize,
                             Point source, Size sourceSize, std::uint32_t operation) {
    if (!chargePixels(in, std::int64_t{image.width()} * image.height())) {
        return Outcome::Played;
    }
    return m_dc.stretchBlt(destination, destinationSize, Image(image), source, sourceSize,
                           static_cast<BlitOp>(operation))
               ? Outcome::Played
               : Outcome::Skipped;
}

} // namespace quillet::platform::metafile
