#pragma once
// A picture as a packed device-independent bitmap of a given depth: the 40-byte info header, the
// colour table the depth needs and bottom-up rows padded to 4 bytes (BI_RGB), the form a bitmap
// file carries after its 14-byte file header.
//
// The colour table: 1 bit black and white, 4 bits the 16 display colours, 8 bits the default
// 256-entry system palette; none above. An indexed pixel takes the nearest entry of the table.
// 16 bits are 5-5-5, 24 bits blue, green, red, 32 bits blue, green, red and a zero byte.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillet::platform {

inline constexpr std::size_t kDibInfoHeaderBytes = 40;
inline constexpr std::size_t kBitmapFileHeaderBytes = 14;

// The bits per pixel of a bitmap compatible with a display of this depth: 1, 4 and 8 bits stay,
// 15 and 16 bits give 16, anything deeper 24.
int DibDepthForDisplay(int displayDepth);

// The number of colour table entries a depth carries.
std::size_t DibColourTableEntries(int bitsPerPixel);

// The packed bitmap of image (any format) at bitsPerPixel (1, 4, 8, 16, 24 or 32); none for
// another depth, a null image, or a size whose bytes cannot be allocated.
std::optional<std::vector<std::uint8_t>> EncodePackedDib(const QImage& image, int bitsPerPixel);

// The bitmap file: the file header ("BM", the file's size, the offset of the rows) and the
// packed bitmap. The offset is the file header, the info header and the colour table.
std::vector<std::uint8_t> BitmapFileBytes(const std::vector<std::uint8_t>& packedDib);

} // namespace quillet::platform
