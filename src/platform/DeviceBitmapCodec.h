#pragma once
// Device-dependent bitmaps, as drawing files carry them, to and from images for drawing.
//
// Layouts decoded (scan lines top to bottom, each widthBytes long, pixels left to right, the
// leftmost pixel in the most significant bits of a byte):
// - 1 plane × 1 bit: 0 is black, 1 is white (a monochrome bitmap).
// - 4 planes × 1 bit: the planes follow one another, each widthBytes × height bytes. Plane 0
//   gives the blue bit of a pixel, plane 1 green, plane 2 red and plane 3 intensity; the four bits
//   pick one of the 16 display colours (kSixteenColours: red + 2 × green + 4 × blue + 8 × intensity).
// - 1 plane × 4 bits: each nibble is an index into kSixteenColours.
// - 1 plane × 8 bits: each byte is an index into the default system palette (the 20 static
//   colours at indices 0 to 9 and 246 to 255, black elsewhere; SystemPaletteColour).
// - 1 plane × 24 bits: blue, green, red bytes per pixel; 1 plane × 32 bits: blue, green, red and
//   an unused byte.
// The description's type word is not looked at (files always hold 0); bits beyond the
// widthBytes × planes × height that the description asks for are ignored.

#include "model/GeometryBlocks.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet::platform {

// The largest bitmap decoded: at most this many pixels on each side, and at most
// kMaxBitmapPixels in all (256 MB once decoded at 4 bytes a pixel).
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{64} * 1024 * 1024;

// The largest picture encoded: the description's words are 16-bit signed, so at most 32767
// scan lines, each at most 32766 bytes (10922 pixels at 3 bytes).
inline constexpr int kMaxEncodedHeight = 32767;
inline constexpr int kMaxEncodedWidth = 32766 / 3;

// Why a bitmap cannot be decoded (a short English phrase), or an empty view when it can.
std::string_view DeviceBitmapProblem(const model::DeviceBitmap& bitmap);

// The bitmap as a Format_RGB32 image of width × height pixels. A bitmap whose description does
// not add up (DeviceBitmapProblem is not empty) gives a null image, which draws nothing; no byte
// outside bitmap.bits is read.
QImage DecodeDeviceBitmap(const model::DeviceBitmap& bitmap);

// A new bitmap in the form this system writes: 1 plane × 24 bits, each scan line padded with
// zeros to an even number of bytes; transparency is composed over white. nullopt for a null
// image or one larger than kMaxEncodedWidth × kMaxEncodedHeight.
std::optional<model::DeviceBitmap> EncodeDeviceBitmap(const QImage& picture);

} // namespace quillet::platform
