/*
 * Turns the bytes of a packed bitmap into a 32-bit QImage, refusing what it cannot decode with an
 * error. DecodePackedDib walks the bytes once, in storage order: header, masks, colour table,
 * rows. It checks depth, compression, size and available bytes before it allocates the image.
 * DecodeRows then does no checks of its own on these; it relies on the Layout and the row span
 * having passed them. Masked and Channel turn 16 and 32 bit pixels into colours.
 */
#include "platform/PackedDib.h"

#include "model/ByteReader.h"
#include "platform/DefaultPalettes.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>
#include <vector>

namespace quillet::platform {

namespace {

using model::ByteReader;
using model::ReadError;

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionMasks = 3;

// Gathered from the header by DecodePackedDib. By the time DecodeRows reads it, both sides are
// positive and within the caps, and the depth is one of the six supported.
struct Layout {
    int width = 0;
    int height = 0; // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t masks[3] = {0, 0, 0}; // red, green, blue; zero when not given
};

// One channel of a masked pixel, scaled so that the mask's largest value becomes 255.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // A channel without a mask reads as 0; this also keeps the division below from dividing by
    // zero.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    // The sums are 64 bits wide because v * 255 would overflow 32 bits under a wide mask.
    const std::uint64_t largest = mask >> shift;
    const std::uint64_t v = (pixel & mask) >> shift;
    // Adding half the divisor rounds to nearest. With mask 0x7C00 the largest value is 31, so a
    // channel of 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
    return static_cast<std::uint32_t>((v * 255 + largest / 2) / largest);
}

std::uint32_t Masked(std::uint32_t pixel, const std::uint32_t (&masks)[3]) {
    return 0xFF000000u | Channel(pixel, masks[0]) << 16 | Channel(pixel, masks[1]) << 8 |
           Channel(pixel, masks[2]);
}

void DecodeRows(std::span<const std::uint8_t> rows, std::size_t stride, const Layout& layout,
                const std::vector<std::uint32_t>& table, QImage& image) {
    for (int row = 0; row < layout.height; ++row) {
        const int y = layout.topDown ? row : layout.height - 1 - row;
        const std::span<const std::uint8_t> in = rows.subspan(static_cast<std::size_t>(row) * stride, stride);
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::size_t index = 0;
            switch (layout.bitsPerPixel) {
            case 1:
                // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted down by 5.
                index = (in[ux >> 3] >> (7 - (ux & 7))) & 1u;
                break;
            case 4:
                // Two pixels share a byte, the even one in the high four bits.
                index = (ux & 1) ? (in[ux >> 1] & 0x0Fu) : (in[ux >> 1] >> 4);
                break;
            case 8:
                index = in[ux];
                break;
            case 16: {
                const std::uint32_t v = in[2 * ux] | std::uint32_t{in[2 * ux + 1]} << 8;
                out[x] = Masked(v, layout.masks);
                // This continues the pixel loop, not the switch, so direct colours skip the table
                // lookup after it.
                continue;
            }
            case 24:
                out[x] = 0xFF000000u | std::uint32_t{in[3 * ux + 2]} << 16 |
                         std::uint32_t{in[3 * ux + 1]} << 8 | in[3 * ux];
                continue;
            // Only 32 bits reach this case, since DecodePackedDib has refused other depths.
            default: {
                const std::uint32_t v = in[4 * ux] | std::uint32_t{in[4 * ux + 1]} << 8 |
                                        std::uint32_t{in[4 * ux + 2]} << 16 |
                                        std::uint32_t{in[4 * ux + 3]} << 24;
                out[x] = Masked(v, layout.masks);
                continue;
            }
            }
            out[x] = index < table.size() ? table[index] : 0xFF000000u;
        }
    }
}

} // namespace

model::Expected<PackedDib> DecodePackedDib(std::span<const std::uint8_t> bytes, DibColours colours,
                                           std::size_t baseOffset, std::span<const std::uint32_t> palette) {
    ByteReader in(bytes, baseOffset);
    const std::uint32_t headerSize = in.u32("the bitmap header size");
    Layout layout;
    std::uint32_t compression = kCompressionNone;
    std::uint32_t coloursUsed = 0;
    bool core = false;
    // 64 bits wide so that a stored height of -2147483648 can still be negated.
    std::int64_t height = 0;
    if (headerSize == kCoreHeaderSize) {
        core = true;
        layout.width = in.u16("the bitmap width");
        height = in.u16("the bitmap height");
    } else if (headerSize >= kInfoHeaderSize) {
        // The sign matters: a negative width is refused below, a negative height means top-down
        // rows.
        layout.width = static_cast<std::int32_t>(in.u32("the bitmap width"));
        height = static_cast<std::int32_t>(in.u32("the bitmap height"));
    } else if (in.ok()) {
        // If the size itself could not be read, this is passed over and the reader's own error is
        // returned after the header.
        return ReadError{baseOffset, "unknown bitmap header size " + std::to_string(headerSize)};
    }
    const std::uint16_t planes = in.u16("the bitmap planes");
    layout.bitsPerPixel = in.u16("the bitmap depth");
    if (!core) {
        compression = in.u32("the bitmap compression");
        in.skip(12, "the bitmap header"); // image size, resolution
        coloursUsed = in.u32("the bitmap colour count");
        in.skip(4, "the bitmap header"); // important colours
        if (headerSize >= kInfoHeaderSize + 12 || compression == kCompressionMasks) {
            // Longer headers carry the masks in place; a 40-byte one is followed by them.
            for (std::uint32_t& mask : layout.masks) {
                mask = in.u32("the bitmap colour masks");
            }
        }
        if (headerSize > kInfoHeaderSize) {
            const std::size_t read = in.position();
            // A 124-byte header has 52 bytes read by now and 72 left to skip. A 44-byte one with
            // masks has already been read to 52, where the subtraction would wrap around.
            if (read < headerSize) {
                in.skip(headerSize - read, "the bitmap header");
            }
        }
    }
    if (!in.ok()) {
        return in.error();
    }
    if (planes != 1) {
        return ReadError{baseOffset, "a bitmap of " + std::to_string(planes) + " planes"};
    }
    const int bpp = layout.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return ReadError{baseOffset, "a bitmap of " + std::to_string(bpp) + " bits per pixel"};
    }
    // Masks make sense only for depths that DecodeRows passes through Masked.
    const bool masksAllowed = compression == kCompressionMasks && (bpp == 16 || bpp == 32);
    if (compression != kCompressionNone && !masksAllowed) {
        return ReadError{baseOffset,
                         "bitmap compression " + std::to_string(compression) + " is not supported"};
    }
    // Uncompressed bitmaps use these fixed masks, replacing any that a longer header carried. With
    // explicit masks the ones read above stay.
    if (compression == kCompressionNone) {
        if (bpp == 16) {
            layout.masks[0] = 0x7C00;
            layout.masks[1] = 0x03E0;
            layout.masks[2] = 0x001F;
        } else {
            layout.masks[0] = 0x00FF0000;
            layout.masks[1] = 0x0000FF00;
            layout.masks[2] = 0x000000FF;
        }
    }
    layout.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (layout.width <= 0 || height <= 0) {
        return ReadError{baseOffset, "a bitmap without pixels"};
    }
    // The side limits alone would admit 16384 by 16384; the pixel cap allows a picture of that
    // width only 4096 rows. The product is taken in 64 bits, and the narrowing to int below loses
    // nothing.
    if (layout.width > kMaxDibSide || height > kMaxDibSide ||
        std::int64_t{layout.width} * height > kMaxDibPixels) {
        return ReadError{baseOffset, "a bitmap too large to decode"};
    }
    layout.height = static_cast<int>(height);

    // The colour table: for up to 8 bits the entries that indexes pick; for more, an optional
    // table that only has to be stepped over.
    const std::size_t indexed = bpp <= 8 ? std::size_t{1} << bpp : 0;
    // A count of 0 means the full table of the depth, 16 entries for 4 bits. The core header has
    // no count, so it always takes this path.
    const std::size_t entries = coloursUsed != 0 ? coloursUsed : indexed;
    const std::size_t entrySize = colours == DibColours::PaletteIndexes ? 2 : core ? 3 : 4;
    // Dividing avoids an overflow in entries * entrySize, and a huge count is refused before the
    // loop runs.
    if (entries > in.remaining() / entrySize) {
        return ReadError{in.offset(), "the bitmap colour table runs past the data"};
    }
    std::vector<std::uint32_t> table;
    table.reserve(std::min(entries, indexed));
    for (std::size_t i = 0; i < entries; ++i) {
        std::uint32_t colour = 0;
        if (colours == DibColours::PaletteIndexes) {
            const std::uint16_t index = in.u16("the bitmap colour table");
            if (palette.empty()) {
                colour = SystemPaletteColour(index);
            } else {
                // An index past the given palette becomes black. The top byte of a palette entry
                // is dropped and replaced by opaque alpha.
                colour = 0xFF000000u | (index < palette.size() ? palette[index] & 0xFFFFFFu : 0u);
            }
        } else {
            const std::uint32_t blue = in.u8("the bitmap colour table");
            const std::uint32_t green = in.u8("the bitmap colour table");
            const std::uint32_t red = in.u8("the bitmap colour table");
            if (!core) {
                in.skip(1, "the bitmap colour table");
            }
            colour = 0xFF000000u | red << 16 | green << 8 | blue;
        }
        // Entries that no pixel can index are still read, to bring the reader to the first row,
        // but are not kept.
        if (i < indexed) {
            table.push_back(colour);
        }
    }

    // Rounds the row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 units, 32 bytes.
    const std::size_t stride =
        (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
    const std::size_t rowBytes = stride * static_cast<std::size_t>(layout.height);
    // Checked before the image is made, so a short input claiming a large size costs no
    // allocation, and the subspan passed to DecodeRows stays inside bytes.
    if (!in.require(rowBytes, "the bitmap rows")) {
        return in.error();
    }
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull()) {
        return ReadError{baseOffset, "no memory for the bitmap"};
    }
    DecodeRows(bytes.subspan(in.position(), rowBytes), stride, layout, table, image);
    return PackedDib{std::move(image), !layout.topDown};
}

} // namespace quillet::platform
