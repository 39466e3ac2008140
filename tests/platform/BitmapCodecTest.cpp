/*
 * Checks two bitmap decoders and one encoder against bytes written by hand, so that the expected
 * pixels do not come from the code under test. The first tests fill a DeviceBitmap through
 * Description and SetBit, pass it to DecodeDeviceBitmap and compare pixels, and two more take
 * QImages through EncodeDeviceBitmap, one of them back again. The later tests append a header, a
 * colour table and rows to a Dib, in that order because the bytes are laid down as the calls are
 * made, and decode it through Decoded or DecodePackedDib. Both halves also hold a table of broken
 * inputs that must be refused.
 */
#include "platform/DeviceBitmapCodec.h"
#include "platform/PackedDib.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quillet::platform {
namespace {

using model::DeviceBitmap;

// Builds a description with a zeroed buffer of matching size for the test to fill. The arguments
// are narrowed to 16 and 8 bits, so a test value must fit: 20000 does, 40000 would turn negative.
DeviceBitmap Description(int width, int height, int widthBytes, int planes, int bitsPerPixel) {
    DeviceBitmap b;
    b.width = static_cast<std::int16_t>(width);
    b.height = static_cast<std::int16_t>(height);
    b.widthBytes = static_cast<std::int16_t>(widthBytes);
    b.planes = static_cast<std::uint8_t>(planes);
    b.bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
    // Comes last because the size follows from the fields set above: 6 bytes a line and 10 lines
    // give 60.
    b.bits.assign(b.bitByteCount(), 0);
    return b;
}

// Sets bit x of a 1-bit scan line starting at row (leftmost pixel in the high bit).
void SetBit(std::vector<std::uint8_t>& bits, std::size_t row, int x) {
    // Only ever turns bits on, so the buffer must start as zeros. For x = 10 it sets 0x80 >> 2 =
    // 0x20 in the row's second byte.
    bits[row + static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

// 33 one-bit pixels need 5 bytes, and lines end on a 16-bit boundary, so widthBytes is 6 and ten
// lines take 60 bytes.
TEST(DeviceBitmapCodec, MonochromeThirtyThreeByTenReadsEveryPixelAndIgnoresPadding) {
    DeviceBitmap b = Description(33, 10, 6, 1, 1);
    ASSERT_EQ(b.bits.size(), 60u);
    // The pattern moves with y, so neighbouring rows differ and a wrong line offset shows up: row
    // 0 starts white at x = 0, row 1 at x = 1. Pixel 32 is white in all rows because it sits alone
    // in the fifth byte, in front of the padding.
    auto white = [](int x, int y) { return (x + 2 * y) % 3 == 0 || x == 32; };
    for (int y = 0; y < 10; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * 6;
        for (int x = 0; x < 33; ++x) {
            if (white(x, y)) {
                SetBit(b.bits, row, x);
            }
        }
        b.bits[row + 4] |= 0x7F; // the unused bits after pixel 32
        b.bits[row + 5] = 0xFF;  // the word-alignment byte
    }
    const QImage image = DecodeDeviceBitmap(b);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(33, 10));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 33; ++x) {
            EXPECT_EQ(image.pixel(x, y), white(x, y) ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
    }
}

// Plane 0 carries blue, then come green, red and intensity. A colour bit alone gives 0x80 in its
// channel, and with intensity it gives 0xFF. Two combinations stand apart: all three colours
// without intensity are 0xC0 grey, and intensity alone is 0x80 grey.
TEST(DeviceBitmapCodec, FourPlanesGiveBlueGreenRedIntensityBits) {
    struct Case {
        bool blue, green, red, intensity;
        QRgb expected;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, 0xFF000000}, {true, false, false, false, 0xFF000080},
        {false, true, false, false, 0xFF008000},  {false, false, true, false, 0xFF800000},
        {false, true, true, false, 0xFF808000},   {true, true, true, false, 0xFFC0C0C0},
        {false, false, false, true, 0xFF808080},  {true, false, false, true, 0xFF0000FF},
        {false, true, false, true, 0xFF00FF00},   {true, false, true, true, 0xFFFF00FF},
        {true, true, false, true, 0xFF00FFFF},    {true, true, true, true, 0xFFFFFFFF},
    };
    // Two scan lines, so that a plane is widthBytes × height bytes: row 0 holds the cases,
    // row 1 holds their complements.
    const int width = static_cast<int>(cases.size());
    // Twelve pixels fit in 2 bytes a line, so with two lines a plane takes 4 bytes and the four
    // planes 16.
    DeviceBitmap b = Description(width, 2, 2, 4, 1);
    const std::size_t planeSize = 4;
    for (int x = 0; x < width; ++x) {
        const Case& c = cases[static_cast<std::size_t>(x)];
        const bool bits[4] = {c.blue, c.green, c.red, c.intensity};
        for (std::size_t plane = 0; plane < 4; ++plane) {
            // Exactly one of the two rows gets the bit, which makes row 1 the complement of row 0.
            // For case 1, blue only, plane 0 is set at byte 0, and planes 1 to 3 at bytes 6, 10
            // and 14, their second rows.
            SetBit(b.bits, plane * planeSize + (bits[plane] ? 0 : 2), x);
        }
    }
    const QImage image = DecodeDeviceBitmap(b);
    ASSERT_FALSE(image.isNull());
    for (int x = 0; x < width; ++x) {
        EXPECT_EQ(image.pixel(x, 0), cases[static_cast<std::size_t>(x)].expected) << "case " << x;
    }
    EXPECT_EQ(image.pixel(0, 1), 0xFFFFFFFFu); // the complement of black
    EXPECT_EQ(image.pixel(11, 1), 0xFF000000u);
}

// The high nibble is the left pixel, so 0x19 0x7F reads as the indexes 1, 9, 7 and 15.
TEST(DeviceBitmapCodec, PackedPixelsUseTheDefaultPalettes) {
    DeviceBitmap nibbles = Description(4, 1, 2, 1, 4);
    nibbles.bits = {0x19, 0x7F};
    const QImage four = DecodeDeviceBitmap(nibbles);
    ASSERT_FALSE(four.isNull());
    EXPECT_EQ(four.pixel(0, 0), 0xFF800000u);
    EXPECT_EQ(four.pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(four.pixel(2, 0), 0xFFC0C0C0u);
    EXPECT_EQ(four.pixel(3, 0), 0xFFFFFFFFu);

    // The indexes sit on the edges of the coloured ranges: 9 and 246 still have a colour, while
    // their neighbours 10 and 245 come out black.
    DeviceBitmap bytes = Description(6, 1, 6, 1, 8);
    bytes.bits = {4, 9, 10, 245, 246, 255};
    const QImage eight = DecodeDeviceBitmap(bytes);
    ASSERT_FALSE(eight.isNull());
    const QRgb expected[6] = {0xFF000080, 0xFFA6CAF0, 0xFF000000, 0xFF000000, 0xFFFFFBF0, 0xFFFFFFFF};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(eight.pixel(x, 0), expected[x]) << "index " << int(bytes.bits[static_cast<std::size_t>(x)]);
    }
}

// Three pixels take 9 bytes, rounded up to 10, so the second line starts at byte 10. The 0xEE
// bytes are padding and must not turn up in a pixel.
TEST(DeviceBitmapCodec, TrueColourPixelsAreBlueGreenRed) {
    DeviceBitmap b = Description(3, 2, 10, 1, 24);
    b.bits = {0x01, 0x02, 0x03, 0x10, 0x20, 0x30, 0xAA, 0xBB, 0xCC, 0xEE, //
              0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xEE};
    const QImage image = DecodeDeviceBitmap(b);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), 0xFF030201u);
    EXPECT_EQ(image.pixel(1, 0), 0xFF302010u);
    EXPECT_EQ(image.pixel(2, 0), 0xFFCCBBAAu);
    EXPECT_EQ(image.pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(2, 1), 0xFFFF0000u);

    // The fourth byte of a 32-bit pixel is not alpha here: it is 0x7F in one pixel and 0 in the
    // other, and both come out opaque.
    DeviceBitmap wide = Description(2, 1, 8, 1, 32);
    wide.bits = {0x01, 0x02, 0x03, 0x7F, 0x30, 0x20, 0x10, 0x00};
    const QImage image32 = DecodeDeviceBitmap(wide);
    ASSERT_FALSE(image32.isNull());
    EXPECT_EQ(image32.pixel(0, 0), 0xFF030201u);
    EXPECT_EQ(image32.pixel(1, 0), 0xFF102030u);
}

// Both entry points must agree: DeviceBitmapProblem names a problem and DecodeDeviceBitmap returns
// a null image for the same description.
TEST(DeviceBitmapCodec, DescriptionsThatDoNotAddUpDrawNothing) {
    struct Case {
        std::string name;
        DeviceBitmap bitmap;
    };
    // The rows are meant to fail for the reason in their name alone. 20000 pixels really do fit in
    // 2500 bytes, and 16384 in 2048, so those two can fail only on size. 33 pixels need 6 bytes
    // and get 4; three 24-bit pixels need 10 and get 8.
    std::vector<Case> cases = {
        {"zero width", Description(0, 10, 2, 1, 1)},
        {"negative height", Description(8, -1, 2, 1, 1)},
        {"odd widthBytes", Description(8, 2, 1, 1, 1)},
        {"zero widthBytes", Description(8, 2, 0, 1, 1)},
        {"negative widthBytes", Description(8, 2, -2, 1, 1)},
        {"widthBytes too small for 33 pixels", Description(33, 10, 4, 1, 1)},
        {"widthBytes too small for 24 bits", Description(3, 1, 8, 1, 24)},
        {"three planes", Description(8, 1, 2, 3, 1)},
        {"16 bits per pixel", Description(8, 1, 16, 1, 16)},
        {"4 planes of 8 bits", Description(2, 1, 2, 4, 8)},
        {"no planes", Description(8, 1, 2, 0, 1)},
        {"wider than the cap", Description(20000, 1, 2500, 1, 1)},
        {"more pixels than the cap", Description(16384, 8192, 2048, 1, 1)},
    };
    // A full buffer is 60 bytes here, and 2 × 4 × 4 = 32 for the four planes below, so each is cut
    // by a single byte.
    DeviceBitmap shortBits = Description(33, 10, 6, 1, 1);
    shortBits.bits.resize(59);
    cases.push_back({"one byte short", shortBits});
    DeviceBitmap planesShort = Description(8, 4, 2, 4, 1);
    planesShort.bits.resize(31);
    cases.push_back({"last plane short", planesShort});
    DeviceBitmap none = Description(8, 4, 2, 1, 1);
    none.bits.clear();
    cases.push_back({"no bits", none});

    for (const Case& c : cases) {
        EXPECT_FALSE(DeviceBitmapProblem(c.bitmap).empty()) << c.name;
        EXPECT_TRUE(DecodeDeviceBitmap(c.bitmap).isNull()) << c.name;
    }
}

TEST(DeviceBitmapCodec, EncodesAsWordAlignedTwentyFourBitsAndDecodesBack) {
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Colours differ from pixel to pixel, so swapped rows, columns or channels would be
            // noticed. The largest values, 160, 160 and 30, stay within a byte.
            picture.setPixel(x, y, qRgb(40 * x, 80 * y, 7 * x + y));
        }
    }
    picture.setPixel(4, 2, qRgba(0, 0, 0, 0)); // transparent: lands as white

    const auto encoded = EncodeDeviceBitmap(picture);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->type, 0);
    EXPECT_EQ(encoded->width, 5);
    EXPECT_EQ(encoded->height, 3);
    EXPECT_EQ(encoded->widthBytes, 16);
    EXPECT_EQ(encoded->planes, 1);
    EXPECT_EQ(encoded->bitsPerPixel, 24);
    // Five pixels take 15 bytes, padded to 16, and three lines make 48. Lines run from the top
    // down, so row 2 begins at byte 32 and its pixel 1 three bytes later.
    ASSERT_EQ(encoded->bits.size(), 48u);
    // Pixel (1, 2) is red 40, green 160, blue 9; stored blue first. Each line's last byte pads.
    EXPECT_EQ(encoded->bits[32 + 3], 9);
    EXPECT_EQ(encoded->bits[32 + 4], 160);
    EXPECT_EQ(encoded->bits[32 + 5], 40);
    EXPECT_EQ(encoded->bits[15], 0);
    EXPECT_EQ(encoded->bits[47], 0);

    const QImage decoded = DecodeDeviceBitmap(*encoded);
    ASSERT_EQ(decoded.size(), picture.size());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const QRgb expected = (x == 4 && y == 2) ? 0xFFFFFFFFu : picture.pixel(x, y);
            EXPECT_EQ(decoded.pixel(x, y), expected) << x << "," << y;
        }
    }
}

// widthBytes is a signed 16-bit field and must be even, so 32766 is its largest value. That is
// 10922 pixels of 3 bytes; one more would need 32769 bytes, past the field's range.
TEST(DeviceBitmapCodec, RefusesPicturesTheDescriptionCannotHold) {
    EXPECT_FALSE(EncodeDeviceBitmap(QImage()).has_value());
    EXPECT_FALSE(EncodeDeviceBitmap(QImage(kMaxEncodedWidth + 1, 1, QImage::Format_RGB32)).has_value());
    QImage widest(kMaxEncodedWidth, 1, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so it is filled before it is encoded.
    widest.fill(Qt::black);
    const auto encoded = EncodeDeviceBitmap(widest);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(encoded->widthBytes, 32766);
}

// Packed device-independent bitmaps, built from the format: a header, a colour table, then rows
// padded to 4 bytes.
struct Dib {
    std::vector<std::uint8_t> bytes;
    Dib& u8(int v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Low byte first, as the format stores its numbers; u32 builds on this and writes the low word
    // first.
    Dib& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Dib& u32(std::uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
    Dib& raw(std::initializer_list<int> values) {
        for (const int v : values) {
            u8(v);
        }
        return *this;
    }
    // A 40-byte header.
    static Dib Info(int width, int height, int bitsPerPixel, std::uint32_t compression = 0,
                    std::uint32_t colours = 0) {
        Dib d;
        // A negative height is stored as its two's complement, which marks rows running from the
        // top down. The plane count lands at byte 12, where a later test overwrites it.
        d.u32(40).u32(static_cast<std::uint32_t>(width)).u32(static_cast<std::uint32_t>(height)).u16(1);
        d.u16(bitsPerPixel).u32(compression).u32(0).u32(0).u32(0).u32(colours).u32(0);
        return d;
    }
    // A colour table entry is blue, green, red and a spare zero byte; the alpha of the argument is
    // dropped.
    Dib& quad(QRgb c) { return u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0); }
};

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. On
// failure the error is reported and a null image goes back to the caller.
QImage Decoded(const Dib& dib, DibColours colours = DibColours::Rgb) {
    auto result = DecodePackedDib(dib.bytes, colours);
    EXPECT_TRUE(result.ok()) << result.error().toString();
    return result.ok() ? result.value().image : QImage();
}

TEST(DeviceIndependentBitmap, IndexedRowsRunBottomUpThroughTheColourTable) {
    // 3 × 2 at 1 bit, two colours; the first stored row is the bottom one.
    Dib mono = Dib::Info(3, 2, 1, 0, 2).quad(0xFFFF0000).quad(0xFF0000FF);
    // 0xA0 starts with the bits 1 0 1 and 0x40 with 0 1 0. Entry 0 is red and entry 1 blue, so the
    // bottom row reads blue, red, blue and the top row red, blue, red.
    mono.raw({0xA0, 0, 0, 0, 0x40, 0, 0, 0});
    const QImage one = Decoded(mono);
    ASSERT_EQ(one.size(), QSize(3, 2));
    EXPECT_EQ(one.pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(one.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(one.pixel(2, 1), 0xFF0000FFu);
    EXPECT_EQ(one.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(one.pixel(1, 0), 0xFF0000FFu);

    // 4 bits with a 2-entry table: index 5 is past it and draws black. Top-down (negative height).
    Dib nibbles = Dib::Info(2, -1, 4, 0, 2).quad(0xFF112233).quad(0xFF445566);
    nibbles.raw({0x15, 0, 0, 0});
    const QImage four = Decoded(nibbles);
    EXPECT_EQ(four.pixel(0, 0), 0xFF445566u);
    EXPECT_EQ(four.pixel(1, 0), 0xFF000000u);

    // 8 bits whose table holds palette indexes.
    Dib indexes = Dib::Info(2, 1, 8, 0, 2).u16(9).u16(255);
    // Two lookups follow one another: pixel 0 has the value 1, table entry 1 holds the palette
    // index 255, and that is white. Pixel 1 goes through entry 0 to index 9.
    indexes.raw({1, 0, 0, 0});
    const QImage eight = Decoded(indexes, DibColours::PaletteIndexes);
    EXPECT_EQ(eight.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(eight.pixel(1, 0), 0xFFA6CAF0u);

    // The 12-byte header, whose table holds three bytes a colour.
    Dib core;
    // This header has 16-bit width and height and no colour count, so one bit per pixel implies
    // two table entries of 3 bytes. 0x40 starts with the bits 0 1, which picks entry 0 and then
    // entry 1.
    core.u32(12).u16(2).u16(1).u16(1).u16(1).raw({0x30, 0x20, 0x10, 0x03, 0x02, 0x01}).raw({0x40, 0, 0, 0});
    const QImage small = Decoded(core);
    EXPECT_EQ(small.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(small.pixel(1, 0), 0xFF010203u);
}

TEST(DeviceIndependentBitmap, DirectColourDepths) {
    Dib rgb16 = Dib::Info(2, 1, 16);
    // The stored words are 0x7C00 and 0x001F, low byte first. A full 5-bit channel of 31 must
    // widen to 255, not to 248.
    rgb16.raw({0x00, 0x7C, 0x1F, 0x00}); // 5-5-5: full red, full blue
    const QImage a = Decoded(rgb16);
    EXPECT_EQ(a.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a.pixel(1, 0), 0xFF0000FFu);

    // Compression 3 places three channel masks between the header and the rows. Green has 6 bits
    // here, so its full value of 63 must become 255.
    Dib masked = Dib::Info(1, 1, 16, 3).u32(0xF800).u32(0x07E0).u32(0x001F);
    masked.raw({0xE0, 0x07, 0, 0}); // 5-6-5: full green
    EXPECT_EQ(Decoded(masked).pixel(0, 0), 0xFF00FF00u);

    Dib rgb24 = Dib::Info(1, 1, 24);
    rgb24.raw({0x01, 0x02, 0x03, 0});
    EXPECT_EQ(Decoded(rgb24).pixel(0, 0), 0xFF030201u);

    Dib rgb32 = Dib::Info(1, 1, 32);
    rgb32.raw({0x01, 0x02, 0x03, 0x99});
    EXPECT_EQ(Decoded(rgb32).pixel(0, 0), 0xFF030201u);
}

TEST(DeviceIndependentBitmap, DamagedBitmapsAreRefusedWithoutReadingPastTheData) {
    struct Case {
        std::string name;
        Dib dib;
    };
    Dib rows = Dib::Info(3, 2, 24);
    rows.raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 1, 2, 3}); // the second row is one byte short
    Dib twoPlanes = Dib::Info(1, 1, 24);
    // Byte 12 is the low byte of the plane count, after the 4-byte size, width and height.
    twoPlanes.bytes[12] = 2;
    Dib core;
    core.u32(12).u16(2).u16(1).u16(1).u16(1).raw({0x30, 0x20}); // the table is cut
    // The table count 0x40000000 times 4 bytes is 2^32, which is 0 in 32-bit arithmetic, so a size
    // worked out in 32 bits would seem to fit the data.
    std::vector<Case> cases = {
        {"empty", Dib()},
        {"header cut", Dib::Info(1, 1, 24).raw({})},
        {"rows cut", rows},
        {"two planes", twoPlanes},
        {"3 bits per pixel", Dib::Info(1, 1, 3).raw({0, 0, 0, 0})},
        {"run-length compressed", Dib::Info(1, 1, 8, 1).raw({0, 0, 0, 0})},
        {"masks on 24 bits", Dib::Info(1, 1, 24, 3).raw({0, 0, 0, 0})},
        {"zero width", Dib::Info(0, 1, 24)},
        {"zero height", Dib::Info(1, 0, 24)},
        {"too wide", Dib::Info(20000, 1, 1)},
        {"a colour table past the data", Dib::Info(1, 1, 8, 0, 0x40000000u)},
        {"a header size of 20", Dib().u32(20).u32(1).u32(1)},
        {"a core table cut", core},
    };
    // Cuts the 40-byte header of "header cut" to 30. It finds the case by position, so that case
    // must stay second in the list.
    cases[1].dib.bytes.resize(30);
    for (const Case& c : cases) {
        EXPECT_FALSE(DecodePackedDib(c.dib.bytes, DibColours::Rgb).ok()) << c.name;
    }
}

} // namespace
} // namespace quillet::platform
