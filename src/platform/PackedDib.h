#pragma once
// Device-independent bitmaps in their packed form, as metafile records (and other programs'
// clipboard data) carry them: an info header, a colour table, then the pixel rows.
//
// Decoded: the 12-byte core header and the 40-byte info header and its longer successors (the
// extra fields are skipped); 1, 4 and 8 bits per pixel through the colour table, 16 bits as
// 5-5-5, 24 bits as blue, green, red, 32 bits as blue, green, red and an unused byte, and 16 or
// 32 bits with explicit colour masks. Rows are padded to 4 bytes and run bottom to top unless the
// height is negative. Run-length and embedded compressed formats are refused.

#include "model/ReadError.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillet::platform {

// What the colour table holds: colours, or 16-bit indexes into the palette of the device. Only
// the default system palette exists here, so an index picks SystemPaletteColour (black past 255).
enum class DibColours : std::uint16_t { Rgb = 0, PaletteIndexes = 1 };

// Largest picture decoded, as for device-dependent bitmaps.
inline constexpr int kMaxDibSide = 16384;
inline constexpr std::int64_t kMaxDibPixels = std::int64_t{64} * 1024 * 1024;

struct PackedDib {
    QImage image;         // Format_RGB32, top row first
    bool bottomUp = true; // the rows were stored bottom to top (a positive height)
};

// Decodes the bitmap at the start of bytes. Bytes after
// the last row are ignored. A pixel index past the end of the colour table is black.
// Fails, reading nothing outside bytes, with the offset (from baseOffset) and what was wrong:
// a truncated header, table or rows, an unknown header size, planes other than 1, an unsupported
// depth or compression, or a size that is zero or over the caps.
// palette: the colours (0xRRGGBB) that palette indexes pick; empty for the default palette.
model::Expected<PackedDib> DecodePackedDib(std::span<const std::uint8_t> bytes, DibColours colours,
                                           std::size_t baseOffset = 0,
                                           std::span<const std::uint32_t> palette = {});

} // namespace quillet::platform
