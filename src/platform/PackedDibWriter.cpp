/*
 * Encodes a QImage as a packed bitmap and can put a file header in front of it. EncodePackedDib
 * writes the info header and colour table, then appends zeroed rows that EncodeRow fills from the
 * bottom scan line up. For indexed depths, one NearestEntry shared by the rows maps pixels to the
 * table. BitmapFileBytes takes such a packed bitmap and works out the row offset from its depth,
 * so the tables of ColourTable and the counts of DibColourTableEntries have to agree.
 */
#include "platform/PackedDibWriter.h"

#include "model/ByteWriter.h"
#include "platform/DefaultPalettes.h"

#include <limits>
#include <new>

namespace quillet::platform {

namespace {

// The position in the table is the index stored in the pixels. The lengths must match
// DibColourTableEntries, or the row offset in a bitmap file would be wrong.
std::vector<std::uint32_t> ColourTable(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return {0xFF000000, 0xFFFFFFFF};
    case 4:
        return {kSixteenColours.begin(), kSixteenColours.end()};
    case 8: {
        std::vector<std::uint32_t> table(256);
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i] = SystemPaletteColour(i);
        }
        return table;
    }
    default:
        return {};
    }
}

// Squared distance over red, green and blue, alpha ignored. It is at most 3 * 255 * 255 = 195075,
// which fits an int.
int Distance(std::uint32_t a, std::uint32_t b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The nearest table entry, the first of equals; the last colour asked is remembered, since a
// picture's rows are mostly runs of one colour.
class NearestEntry {
public:
    // Keeps a reference, so the table must outlive this object.
    explicit NearestEntry(const std::vector<std::uint32_t>& table) : m_table(table) {}
    std::uint8_t operator()(std::uint32_t rgb) {
        // Forcing alpha to opaque makes pixels that differ only in alpha share the remembered
        // result. It also means rgb can never equal the initial m_lastColour of 0, so the first
        // call does search.
        rgb |= 0xFF000000u;
        if (rgb == m_lastColour) {
            return m_lastIndex;
        }
        std::size_t best = 0;
        int bestDistance = std::numeric_limits<int>::max();
        // An exact match has distance 0 and ends the search early.
        for (std::size_t i = 0; i < m_table.size() && bestDistance > 0; ++i) {
            const int d = Distance(rgb, m_table[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        m_lastColour = rgb;
        m_lastIndex = static_cast<std::uint8_t>(best);
        return m_lastIndex;
    }

private:
    const std::vector<std::uint32_t>& m_table;
    std::uint32_t m_lastColour = 0;
    std::uint8_t m_lastIndex = 0;
};

// Writes one row into out, which must be zeroed beforehand: the 1 and 4 bit cases OR pixels into
// bytes they share with their neighbours.
void EncodeRow(const QRgb* in, int width, int bitsPerPixel, NearestEntry& nearest, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const QRgb p = in[x];
        const auto ux = static_cast<std::size_t>(x);
        switch (bitsPerPixel) {
        case 1:
            out[ux >> 3] = static_cast<std::uint8_t>(out[ux >> 3] | nearest(p) << (7 - (ux & 7)));
            break;
        case 4:
            out[ux >> 1] = static_cast<std::uint8_t>(out[ux >> 1] | nearest(p) << ((ux & 1) ? 0 : 4));
            break;
        case 8:
            out[ux] = nearest(p);
            break;
        // Keeps the top five bits of each channel. The colour 0xFF8040 gives 31, 16 and 8, which
        // pack to 0x7E08 and are stored as 08 7E, low byte first.
        case 16: {
            const auto v =
                static_cast<std::uint16_t>((qRed(p) >> 3) << 10 | (qGreen(p) >> 3) << 5 | qBlue(p) >> 3);
            out[2 * ux] = static_cast<std::uint8_t>(v);
            out[2 * ux + 1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
        case 24:
            out[3 * ux] = static_cast<std::uint8_t>(qBlue(p));
            out[3 * ux + 1] = static_cast<std::uint8_t>(qGreen(p));
            out[3 * ux + 2] = static_cast<std::uint8_t>(qRed(p));
            break;
        // For 32 bits the fourth byte is left at the zero that EncodePackedDib put there.
        default:
            out[4 * ux] = static_cast<std::uint8_t>(qBlue(p));
            out[4 * ux + 1] = static_cast<std::uint8_t>(qGreen(p));
            out[4 * ux + 2] = static_cast<std::uint8_t>(qRed(p));
            break;
        }
    }
}

} // namespace

// Depths between the steps go up to the next one: 2 gives 4 and 5 gives 8. Zero or less gives 1,
// and 32 gives 24.
int DibDepthForDisplay(int displayDepth) {
    if (displayDepth <= 1) {
        return 1;
    }
    if (displayDepth <= 4) {
        return 4;
    }
    if (displayDepth <= 8) {
        return 8;
    }
    return displayDepth <= 16 ? 16 : 24;
}

std::size_t DibColourTableEntries(int bitsPerPixel) {
    return bitsPerPixel == 1 ? 2 : bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;
}

std::optional<std::vector<std::uint8_t>> EncodePackedDib(const QImage& image, int bitsPerPixel) {
    const int bpp = bitsPerPixel;
    if (image.isNull() || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
        return std::nullopt;
    }
    // RGB32 and ARGB32 both store a pixel as one QRgb, which EncodeRow reads directly, so they
    // need no conversion. The alpha of ARGB32 is ignored, not blended.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> table = ColourTable(bpp);
    const auto width = static_cast<std::size_t>(rgb.width());
    const auto height = static_cast<std::size_t>(rgb.height());
    const std::size_t stride = (width * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
    // Leaves room for both headers and the largest table, 1024 bytes, so that the size fields here
    // and the file size in BitmapFileBytes fit in 32 bits.
    if (stride * height >
        std::numeric_limits<std::uint32_t>::max() - kDibInfoHeaderBytes - 4 * 256 - kBitmapFileHeaderBytes) {
        return std::nullopt;
    }
    const std::size_t imageBytes = stride * height;
    std::vector<std::uint8_t> dib;
    try {
        // Reserves the whole result at once, so the resize for the rows needs no further
        // allocation outside this try.
        dib.reserve(kDibInfoHeaderBytes + 4 * table.size() + imageBytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    model::ByteWriter out(dib);
    out.u32(kDibInfoHeaderBytes);
    out.u32(static_cast<std::uint32_t>(width));
    // A positive height declares bottom-up rows, which the flipped y in the row loop has to match.
    out.u32(static_cast<std::uint32_t>(height));
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(bpp));
    out.u32(0); // BI_RGB
    out.u32(static_cast<std::uint32_t>(imageBytes));
    out.u32(0); // resolution: not given
    out.u32(0);
    out.u32(0); // colours used: all the depth has
    out.u32(0); // colours important: all
    for (const std::uint32_t colour : table) {
        out.u8(static_cast<std::uint8_t>(qBlue(colour)));
        out.u8(static_cast<std::uint8_t>(qGreen(colour)));
        out.u8(static_cast<std::uint8_t>(qRed(colour)));
        out.u8(0);
    }
    const std::size_t rows = dib.size();
    // The zeros serve as row padding and as the clean start EncodeRow needs.
    dib.resize(rows + imageBytes, 0);
    NearestEntry nearest(table);
    for (std::size_t row = 0; row < height; ++row) {
        const auto y = static_cast<int>(height - 1 - row); // bottom-up
        EncodeRow(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), rgb.width(), bpp, nearest,
                  dib.data() + rows + row * stride);
    }
    return dib;
}

std::vector<std::uint8_t> BitmapFileBytes(const std::vector<std::uint8_t>& packedDib) {
    std::vector<std::uint8_t> file;
    file.reserve(kBitmapFileHeaderBytes + packedDib.size());
    model::ByteWriter out(file);
    // The table's size follows from the depth in the info header, as the file's reader finds it.
    const int bpp = packedDib.size() >= 16 ? packedDib[14] | packedDib[15] << 8 : 0;
    // Bytes 14 and 15 hold the depth, low byte first. A 4-bit picture gives 14 + 40 + 4 * 16 = 118
    // and a 24-bit one 54. This holds for the output of EncodePackedDib, which has a 40-byte
    // header and a full table.
    const std::size_t offBits = kBitmapFileHeaderBytes + kDibInfoHeaderBytes + 4 * DibColourTableEntries(bpp);
    out.u16(0x4D42); // "BM"
    out.u32(static_cast<std::uint32_t>(kBitmapFileHeaderBytes + packedDib.size()));
    out.u16(0);
    out.u16(0);
    out.u32(static_cast<std::uint32_t>(offBits));
    out.bytes(packedDib);
    return file;
}

} // namespace quillet::platform
