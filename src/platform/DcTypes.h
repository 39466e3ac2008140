#pragma once
// Value types of the device context: coordinates, colours and the pen, brush and font
// descriptions that are selected into a Dc. Plain values, no toolkit; a Dc realises them itself.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quillet::model {
struct PenRequest;
struct BrushRequest;
struct FontRequest;
} // namespace quillet::model

namespace quillet::platform {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as every Dc verb takes them.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle with corners a and b: left <= right, top <= bottom.
constexpr Rect normalisedRect(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The rectangle from at across extent, normalised: a negative extent reaches left or up from the
// point. The far corner is kept within the int range, where at and extent may each lie anywhere.
constexpr Rect normalisedRect(Point at, Size extent) {
    constexpr auto within = [](long long v) {
        return static_cast<int>(
            std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return normalisedRect(at, Point{within(static_cast<long long>(at.x) + extent.width),
                                    within(static_cast<long long>(at.y) + extent.height)});
}

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// The values are the metafile's pen style numbers.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6 };

// How a line wider than one pixel ends and turns its corners; the values are the metafile's pen
// style bits, shifted down.
enum class PenCap { Round = 0, Square = 1, Flat = 2 };
enum class PenJoin { Round = 0, Bevel = 1, Miter = 2 };

// width is in logical units and follows the mapping when drawn; 0 is the thinnest line (one pixel).
// Dash and dot styles exist only for lines one pixel wide; a wider one draws solid.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;
    Rgb colour = kBlack;
    PenCap cap = PenCap::Round;
    PenJoin join = PenJoin::Round;
    friend constexpr bool operator==(const Pen&, const Pen&) = default;
    static constexpr Pen null() { return {PenStyle::Null, 0, kBlack}; }
};

// The values are the metafile's brush style and hatch numbers.
enum class BrushStyle { Solid = 0, Hollow = 1, Hatched = 2, Pattern = 3 };
enum class Hatch {
    Horizontal = 0,
    Vertical = 1,
    ForwardDiagonal = 2,
    BackDiagonal = 3,
    Cross = 4,
    DiagonalCross = 5
};

// The picture of a pattern brush, row by row from the top, repeated across the device from the
// brush origin in device pixels. A two-colour pattern (from a one-bit bitmap) holds 0 and 1 and
// takes its colours where it is drawn: 0 the text colour, 1 the background colour; any other
// holds 0xRRGGBB.
struct BrushPattern {
    int width = 0;
    int height = 0;
    bool twoColour = false;
    std::vector<std::uint32_t> pixels;
};

// A hatched brush draws its lines in colour on an 8-pixel grid anchored at the brush origin; the
// gaps take the background colour in opaque mode and are left alone in transparent mode. A
// pattern brush tiles its pattern; its colour is the pattern's average, for a device that cannot
// tile. Brushes are equal when they share the same pattern, not a copy of it.
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    Hatch hatch = Hatch::Horizontal;
    Rgb colour = kWhite;
    std::shared_ptr<const BrushPattern> pattern;
    friend bool operator==(const Brush&, const Brush&) = default;
    static Brush solid(Rgb c) { return {BrushStyle::Solid, Hatch::Horizontal, c, nullptr}; }
    static Brush hollow() { return {BrushStyle::Hollow, Hatch::Horizontal, kBlack, nullptr}; }
    static Brush hatched(Hatch h, Rgb c) { return {BrushStyle::Hatched, h, c, nullptr}; }
    static Brush patterned(std::shared_ptr<const BrushPattern> p, Rgb average) {
        return {BrushStyle::Pattern, Hatch::Horizontal, average, std::move(p)};
    }
};

enum class FontQuality { Default = 0, Draft = 1, Proof = 2 };

// height is in logical units: positive is the cell height (ascent + descent), negative the
// character height (cell height less internal leading), 0 a default size. width 0 is the
// face's own width. escapement is in tenths of a degree, counterclockwise.
struct Font {
    std::string faceName;
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 0;
    FontQuality quality = FontQuality::Default;
    friend bool operator==(const Font&, const Font&) = default;
};

// The font a Dc starts with: the device's own, 16 pixels high at any mapping (height 0 takes the
// device's default size, which no mapping scales).
inline Font deviceDefaultFont() {
    Font font;
    font.faceName = "System";
    return font;
}

// The styles that the model's tables ask for, as values a Dc selects.
Pen penFrom(const model::PenRequest& request);
Brush brushFrom(const model::BrushRequest& request);
Font fontFrom(const model::FontRequest& request);

// Mix modes of lines and fills with the pixels already there; the values are the metafile's.
enum class RasterOp {
    Black = 1,
    NotMergePen = 2,
    MaskNotPen = 3,
    NotCopyPen = 4,
    MaskPenNot = 5,
    Not = 6,
    XorPen = 7,
    NotMaskPen = 8,
    MaskPen = 9,
    NotXorPen = 10,
    Nop = 11,
    MergeNotPen = 12,
    CopyPen = 13,
    MergePenNot = 14,
    MergePen = 15,
    White = 16,
};

// Operations of block transfers (PatBlt, StretchBlt); the values are the metafile's.
enum class BlitOp : std::uint32_t {
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
    PatCopy = 0x00F00021,
    PatInvert = 0x005A0049,
    DstInvert = 0x00550009,
    SrcCopy = 0x00CC0020,
    SrcPaint = 0x00EE0086,
    SrcAnd = 0x008800C6,
    SrcInvert = 0x00660046,
    NotSrcCopy = 0x00330008,
};

enum class BackgroundMode { Transparent = 1, Opaque = 2 };
enum class FillMode { Alternate = 1, Winding = 2 };

enum class MapMode {
    Text = 1,
    LoMetric = 2,
    HiMetric = 3,
    LoEnglish = 4,
    HiEnglish = 5,
    Twips = 6,
    Isotropic = 7,
    Anisotropic = 8,
};

enum class TextHAlign { Left, Right, Center };
enum class TextVAlign { Top, Bottom, Baseline };

// Reference point of text output; updateCurrentPosition draws at the current position and
// moves it past the text instead of using the given point.
struct TextAlign {
    TextHAlign horizontal = TextHAlign::Left;
    TextVAlign vertical = TextVAlign::Top;
    bool updateCurrentPosition = false;
    friend constexpr bool operator==(const TextAlign&, const TextAlign&) = default;
    // The metafile's flag word: 1 update, 2 right, 6 centre, 8 bottom, 24 baseline.
    static constexpr TextAlign fromFlags(std::uint16_t flags) {
        TextAlign a;
        a.updateCurrentPosition = (flags & 1u) != 0;
        const unsigned h = flags & 6u;
        a.horizontal = h == 6u ? TextHAlign::Center : h == 2u ? TextHAlign::Right : TextHAlign::Left;
        const unsigned v = flags & 24u;
        a.vertical = v == 24u ? TextVAlign::Baseline : v == 8u ? TextVAlign::Bottom : TextVAlign::Top;
        return a;
    }
};

struct TextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};

// ExtTextOut options.
struct TextOptions {
    bool opaque = false;  // fill the rectangle with the background colour first
    bool clipped = false; // clip the text to the rectangle
};

} // namespace quillet::platform
