#pragma once
// The record functions of standard Windows metafiles that this system plays or writes, and the
// fixed sizes of the headers. A record is: size in 16-bit words (32 bits, counting these six
// bytes), function (16 bits, the high byte is the usual parameter count), then the parameters,
// which hold the arguments of the call in reverse order.

#include <cstddef>
#include <cstdint>

namespace quillet::platform {

enum class MetaRecord : std::uint16_t {
    Eof = 0x0000,
    SaveDc = 0x001E,
    RealizePalette = 0x0035,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    SetTextCharExtra = 0x0108,
    RestoreDc = 0x0127,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetTextJustification = 0x020A,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    FloodFill = 0x0419,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    ExtFloodFill = 0x0548,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    Escape = 0x0626,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    BitBlt = 0x0922,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    StretchBlt = 0x0B23,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

// The header every metafile starts with: type (1 memory, 2 disk), header size in words (9),
// version, total size in words (32 bits), object count, largest record in words (32 bits),
// an unused word.
inline constexpr std::size_t kMetafileHeaderBytes = 18;
inline constexpr std::uint16_t kMetafileHeaderWords = 9;

// The optional header that metafile files on disk may carry in front: key (32 bits), an unused
// handle word, bounding box (left, top, right, bottom), units per inch, 32 reserved bits and a
// checksum word.
inline constexpr std::size_t kPlaceableHeaderBytes = 22;
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// The smallest record: its size and function alone.
inline constexpr std::uint32_t kMinRecordWords = 3;

// The escape that carries a comment, and the signature and type of a comment that carries a
// piece of an enhanced metafile.
inline constexpr std::uint16_t kEscapeComment = 0x000F;
inline constexpr std::uint32_t kEnhancedCommentSignature = 0x43464D57; // "WMFC"
inline constexpr std::uint32_t kEnhancedCommentType = 1;

// Text output options.
inline constexpr std::uint16_t kEtoOpaque = 0x0002;
inline constexpr std::uint16_t kEtoClipped = 0x0004;

} // namespace quillet::platform
