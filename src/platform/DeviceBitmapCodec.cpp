/*
 * Converts between packed scan lines and 32-bit images. DecodeDeviceBitmap lets
 * DeviceBitmapProblem judge the description first, because the decoders index the bytes without
 * range checks of their own. The plane count and then the bit depth pick one decoder, which fills
 * the image row by row. EncodeDeviceBitmap has a single output layout, so a 4-bit bitmap that is
 * decoded and encoded again comes back with 24 bits a pixel.
 */
#include "platform/DeviceBitmapCodec.h"

#include "platform/DefaultPalettes.h"

#include <QPainter>

#include <cstddef>
#include <span>

namespace quillet::platform {

namespace {

using Bytes = std::span<const std::uint8_t>;

// DecodeDeviceBitmap leans on this list: four planes imply one bit each, and 32 is the only depth
// left for its default case.
bool SupportedLayout(int planes, int bitsPerPixel) {
    if (planes == 1) {
        return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 ||
               bitsPerPixel == 32;
    }
    return planes == 4 && bitsPerPixel == 1;
}

std::size_t RowStart(int widthBytes, int y) {
    return static_cast<std::size_t>(widthBytes) * static_cast<std::size_t>(y);
}

std::uint32_t* RowOf(QImage& image, int y) {
    return reinterpret_cast<std::uint32_t*>(image.scanLine(y));
}

void DecodeMono(Bytes bits, int widthBytes, QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const Bytes row = bits.subspan(RowStart(widthBytes, y));
        std::uint32_t* out = RowOf(image, y);
        for (int x = 0; x < image.width(); ++x) {
            // For x = 10 this reads byte 1 and shifts by 5, since the leftmost pixel is the top
            // bit.
            const bool set = (row[static_cast<std::size_t>(x >> 3)] >> (7 - (x & 7))) & 1;
            out[x] = set ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
}

void DecodeFourPlanes(Bytes bits, int widthBytes, QImage& image) {
    const std::size_t planeSize = RowStart(widthBytes, image.height());
    // Plane p holds colour bit p in display order (blue, green, red, intensity); the palette index
    // has red in bit 0 and blue in bit 2.
    constexpr int kIndexBitOfPlane[4] = {2, 1, 0, 3};
    for (int y = 0; y < image.height(); ++y) {
        std::uint32_t* out = RowOf(image, y);
        for (int x = 0; x < image.width(); ++x) {
            // With widthBytes 2 and height 3 a plane takes 6 bytes, so the first pixel of row 1
            // has its bits in bytes 2, 8, 14 and 20.
            const std::size_t byte = RowStart(widthBytes, y) + static_cast<std::size_t>(x >> 3);
            const int shift = 7 - (x & 7);
            std::size_t index = 0;
            for (std::size_t plane = 0; plane < 4; ++plane) {
                const unsigned bit = (bits[plane * planeSize + byte] >> shift) & 1u;
                // Blue and intensity set give 4 | 8 = 12, bright blue.
                index |= std::size_t{bit} << kIndexBitOfPlane[plane];
            }
            out[x] = kSixteenColours[index];
        }
    }
}

void DecodeNibbles(Bytes bits, int widthBytes, QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const Bytes row = bits.subspan(RowStart(widthBytes, y));
        std::uint32_t* out = RowOf(image, y);
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t byte = row[static_cast<std::size_t>(x >> 1)];
            out[x] = kSixteenColours[(x & 1) ? (byte & 0x0Fu) : (byte >> 4)];
        }
    }
}

void DecodeBytes(Bytes bits, int widthBytes, QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const Bytes row = bits.subspan(RowStart(widthBytes, y));
        std::uint32_t* out = RowOf(image, y);
        for (int x = 0; x < image.width(); ++x) {
            out[x] = SystemPaletteColour(row[static_cast<std::size_t>(x)]);
        }
    }
}

void DecodeTrueColour(Bytes bits, int widthBytes, std::size_t bytesPerPixel, QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const Bytes row = bits.subspan(RowStart(widthBytes, y));
        std::uint32_t* out = RowOf(image, y);
        for (int x = 0; x < image.width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * bytesPerPixel;
            // Bytes 10, 20, 30 (hex) become 0xFF302010. A fourth byte is stepped over by
            // bytesPerPixel and not read.
            out[x] =
                0xFF000000u | std::uint32_t{row[at + 2]} << 16 | std::uint32_t{row[at + 1]} << 8 | row[at];
        }
    }
}

} // namespace

// The checks build on one another: later ones multiply values that earlier ones have found
// positive. The returned views point at string literals, so they stay valid.
std::string_view DeviceBitmapProblem(const model::DeviceBitmap& bitmap) {
    const int width = bitmap.width;
    const int height = bitmap.height;
    const int widthBytes = bitmap.widthBytes;
    if (width <= 0 || height <= 0) {
        return "the width or height is not positive";
    }
    // 16384 × 4096 is just accepted; 16384 × 16384 passes both side limits but fails the pixel
    // count.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide ||
        std::int64_t{width} * std::int64_t{height} > kMaxBitmapPixels) {
        return "the bitmap is too large to decode";
    }
    if (!SupportedLayout(bitmap.planes, bitmap.bitsPerPixel)) {
        return "the planes and bits per pixel are not a supported layout";
    }
    if (widthBytes <= 0 || widthBytes % 2 != 0) {
        return "widthBytes is not a positive even number";
    }
    // For four planes this measures one plane's row, as bitsPerPixel is then 1. Three pixels at 24
    // bits need 72 bits, so 8 bytes fail and 10 pass.
    if (std::int64_t{widthBytes} * 8 < std::int64_t{width} * bitmap.bitsPerPixel) {
        return "widthBytes is too small for the width";
    }
    if (bitmap.bits.size() < bitmap.bitByteCount()) {
        return "fewer bits than the description asks for";
    }
    return {};
}

QImage DecodeDeviceBitmap(const model::DeviceBitmap& bitmap) {
    if (!DeviceBitmapProblem(bitmap).empty()) {
        return {};
    }
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be allocated; there would be no scan lines to write.
    if (image.isNull()) {
        return {};
    }
    const Bytes bits(bitmap.bits);
    const int widthBytes = bitmap.widthBytes;
    // Tested before the depth, as four planes also have 1 bit per pixel and would otherwise go to
    // DecodeMono.
    if (bitmap.planes == 4) {
        DecodeFourPlanes(bits, widthBytes, image);
        return image;
    }
    switch (bitmap.bitsPerPixel) {
    case 1:
        DecodeMono(bits, widthBytes, image);
        break;
    case 4:
        DecodeNibbles(bits, widthBytes, image);
        break;
    case 8:
        DecodeBytes(bits, widthBytes, image);
        break;
    case 24:
        DecodeTrueColour(bits, widthBytes, 3, image);
        break;
    default:
        DecodeTrueColour(bits, widthBytes, 4, image);
        break;
    }
    return image;
}

std::optional<model::DeviceBitmap> EncodeDeviceBitmap(const QImage& picture) {
    if (picture.isNull() || picture.height() > kMaxEncodedHeight || picture.width() > kMaxEncodedWidth) {
        return std::nullopt;
    }
    // Composed over white: what a transparent picture looks like on a page.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    if (opaque.isNull()) {
        return std::nullopt;
    }
    opaque.fill(Qt::white);
    {
        // The scope ends the painter before the pixels are read back.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    model::DeviceBitmap bitmap;
    bitmap.width = static_cast<std::int16_t>(opaque.width());
    bitmap.height = static_cast<std::int16_t>(opaque.height());
    // Rounds up to even: 3 pixels take 9 bytes and get 10, 2 pixels take 6 and stay at 6.
    const int widthBytes = (opaque.width() * 3 + 1) / 2 * 2;
    bitmap.widthBytes = static_cast<std::int16_t>(widthBytes);
    bitmap.planes = 1;
    bitmap.bitsPerPixel = 24;
    // bitByteCount works from the fields, so they are set first; the zeros remain as padding.
    bitmap.bits.assign(bitmap.bitByteCount(), 0);
    for (int y = 0; y < opaque.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(opaque.constScanLine(y));
        std::uint8_t* out = bitmap.bits.data() + RowStart(widthBytes, y);
        for (int x = 0; x < opaque.width(); ++x) {
            *out++ = static_cast<std::uint8_t>(in[x]);
            *out++ = static_cast<std::uint8_t>(in[x] >> 8);
            *out++ = static_cast<std::uint8_t>(in[x] >> 16);
        }
    }
    return bitmap;
}

} // namespace quillet::platform
