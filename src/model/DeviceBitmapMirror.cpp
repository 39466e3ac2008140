/*
 * Checks the bitmap's description first, then rearranges the pixel bytes in place, so a refused
 * bitmap has not been touched. The planes lie one after another, each height scan lines of
 * widthBytes, and left-to-right mirroring treats them as one run of height times planes rows.
 * Pixels of whole bytes are swapped in pairs, while smaller ones are rebuilt from a copy of the
 * row.
 */
#include "model/DeviceBitmapMirror.h"

#include "model/GeometryBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quillet::model {

namespace {

// Everything the loops below index by is checked here. The width test is done in 64 bits so that
// the products cannot overflow: 10 pixels of 4 bits need 40 bits, so a widthBytes of 5 passes and
// 4 fails.
bool Mirrorable(const DeviceBitmap& b) {
    const int bpp = b.bitsPerPixel;
    if (b.width <= 0 || b.height <= 0 || b.widthBytes <= 0 || b.planes == 0) {
        return false;
    }
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return false;
    }
    if (static_cast<std::int64_t>(b.widthBytes) * 8 < static_cast<std::int64_t>(b.width) * bpp) {
        return false;
    }
    return b.bits.size() >= b.bitByteCount();
}

// Pixels smaller than a byte, the leftmost in the most significant bits.
void ReversePackedRow(std::span<std::uint8_t> row, int width, int bpp, std::vector<std::uint8_t>& scratch) {
    // The copy is needed because writing pixel i overwrites bits that a later pixel still has to
    // be read from.
    scratch.assign(row.begin(), row.end());
    const int perByte = 8 / bpp;
    const unsigned mask = (1u << bpp) - 1u;
    // At 4 bits per pixel, pixel 0 is shifted by 4 and pixel 1 by 0; pixel 2 starts the next byte
    // at 4 again.
    auto shiftOf = [&](int i) { return 8 - bpp * (i % perByte + 1); };
    for (int i = 0; i < width; ++i) {
        const int from = width - 1 - i;
        const unsigned pixel =
            (unsigned{scratch[static_cast<std::size_t>(from / perByte)]} >> shiftOf(from)) & mask;
        std::uint8_t& target = row[static_cast<std::size_t>(i / perByte)];
        // Clears and sets the bits of pixel i alone, which is what keeps the padding after the
        // last pixel.
        target =
            static_cast<std::uint8_t>((unsigned{target} & ~(mask << shiftOf(i))) | (pixel << shiftOf(i)));
    }
}

void ReverseWholeByteRow(std::span<std::uint8_t> row, int width, int bytesPerPixel) {
    const auto n = static_cast<std::size_t>(bytesPerPixel);
    // Needs width of at least 1, or width - 1 would wrap to a huge index. The middle pixel of an
    // odd width stays put.
    for (std::size_t i = 0, j = static_cast<std::size_t>(width - 1); i < j; ++i, --j) {
        std::swap_ranges(row.begin() + static_cast<std::ptrdiff_t>(i * n),
                         row.begin() + static_cast<std::ptrdiff_t>(i * n + n),
                         row.begin() + static_cast<std::ptrdiff_t>(j * n));
    }
}

} // namespace

bool MirrorDeviceBitmap(DeviceBitmap& bitmap, MirrorDirection direction) {
    if (!Mirrorable(bitmap)) {
        return false;
    }
    const auto stride = static_cast<std::size_t>(bitmap.widthBytes);
    const auto height = static_cast<std::size_t>(bitmap.height);
    const std::size_t rows = height * bitmap.planes;
    std::span<std::uint8_t> bits(bitmap.bits.data(), stride * rows);
    auto row = [&](std::size_t r) { return bits.subspan(r * stride, stride); };
    if (direction == MirrorDirection::TopToBottom) {
        for (std::size_t plane = 0; plane < bitmap.planes; ++plane) {
            const std::size_t first = plane * height;
            for (std::size_t y = 0; y < height / 2; ++y) {
                const auto a = row(first + y);
                std::swap_ranges(a.begin(), a.end(), row(first + height - 1 - y).begin());
            }
        }
    } else if (bitmap.bitsPerPixel >= 8) {
        for (std::size_t r = 0; r < rows; ++r) {
            ReverseWholeByteRow(row(r), bitmap.width, bitmap.bitsPerPixel / 8);
        }
    } else {
        std::vector<std::uint8_t> scratch;
        for (std::size_t r = 0; r < rows; ++r) {
            ReversePackedRow(row(r), bitmap.width, bitmap.bitsPerPixel, scratch);
        }
    }
    bitmap.decodedCache.reset();
    return true;
}

} // namespace quillet::model
