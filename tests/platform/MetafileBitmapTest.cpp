// Metafile bitmaps on the raster Dc: every ternary raster operation, bitmaps that index the
// selected palette, SetDIBitsToDevice and SetPixel.
#include "Surface.h"

#include "platform/MetafileBuilder.h"
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

constexpr std::uint16_t kCreatePalette = 0x00F7;
constexpr std::uint16_t kSelectPalette = 0x0234;
constexpr std::uint16_t kRealizePalette = 0x0035;
constexpr std::uint16_t kSetPixel = 0x041F;
constexpr std::uint16_t kSetDibToDev = 0x0D33;

// A packed bitmap of 24 bits, top row first in the arguments, stored bottom up.
Params Dib24(int width, int height, const std::vector<std::uint32_t>& topDown) {
    Params p;
    p.d(40).d(static_cast<std::uint32_t>(width)).d(static_cast<std::uint32_t>(height)).w(1).w(24);
    p.d(0).d(0).d(0).d(0).d(0).d(0);
    // Starts at the last row of the argument because a positive height means that the bottom row
    // is stored first.
    for (int y = height - 1; y >= 0; --y) {
        int bytes = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = topDown[static_cast<std::size_t>(y * width + x)];
            // Takes 0xRRGGBB and writes blue, green, red.
            p.b(static_cast<int>(c & 0xFF)).b(static_cast<int>((c >> 8) & 0xFF)).b(static_cast<int>(c >> 16));
            bytes += 3;
        }
        // Fills the row up to a multiple of 4 bytes: a row of one pixel has 3 and gets one zero, a
        // row of two has 6 and gets two.
        for (; bytes % 4 != 0; ++bytes) {
            p.b(0);
        }
    }
    return p;
}

Params Append(Params head, const Params& tail) {
    head.bytes.insert(head.bytes.end(), tail.bytes.begin(), tail.bytes.end());
    return head;
}

// Bit n of the three constants spells n in binary, pattern first: bit 7 is 1, 1, 1 and bit 0 is 0,
// 0, 0. All eight input combinations thus meet in one byte, and the result bits are the table's
// own. For 0xEE, source or destination, 0xCC | 0xAA is 0xEE.
TEST(MetafileBitmap, EveryTernaryOperationCombinesPatternSourceAndDestinationByItsTable) {
    // With the pattern 0xF0, the source 0xCC and the destination 0xAA in every channel, each
    // operation's result is its own truth table.
    const Params source = Dib24(1, 1, {0xCCCCCC});
    for (int table = 0; table < 256; ++table) {
        // The table is the third byte of the operation code. The low word stays zero, so the
        // result has to come from the table alone.
        const std::uint32_t code = static_cast<std::uint32_t>(table) << 16;
        const auto bytes =
            MetafileBuilder(1)
                .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0xF0, 0xF0, 0xF0)).w(0))
                .add(kSelectObject, P({0}))
                .add(kStretchDib, Append(Params().d(code).w(0).words({1, 1, 0, 0, 1, 1, 0, 0}), source))
                .bytes();
        QImage image = greySurface(1, 1);
        // Sets the known destination before playing. The Dc draws into this same image, which is
        // then read back.
        image.fill(0xAAAAAA);
        RasterDc dc(image);
        ASSERT_TRUE(PlayMetafile(bytes, dc).ok());
        const auto t = static_cast<std::uint32_t>(table);
        EXPECT_EQ(rgb(image, 0, 0), t << 16 | t << 8 | t) << "table " << table;
    }
}

// With the pattern 0xF0 on 0xAA, the first table gives 0xAA & 0x0F = 0x0A and the second gives
// 0x0F. The blit is one pixel wide, so pixel 1 must keep its 0xAA.
TEST(MetafileBitmap, OperationsWithoutASourcePaintThePatternByTheirTable) {
    // PatBlt with "the destination and not the pattern" (0x0A) and "not the pattern" (0x0F).
    for (const auto& [table, expected] : {std::pair{0x0A, 0x0A0A0Au}, std::pair{0x0F, 0x0F0F0Fu}}) {
        const auto bytes =
            MetafileBuilder(1)
                .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0xF0, 0xF0, 0xF0)).w(0))
                .add(kSelectObject, P({0}))
                .add(kPatBlt, Params().d(static_cast<std::uint32_t>(table) << 16).words({1, 1, 0, 0}))
                .bytes();
        QImage image = greySurface(2, 1);
        image.fill(0xAAAAAA);
        RasterDc dc(image);
        ASSERT_TRUE(PlayMetafile(bytes, dc).ok());
        EXPECT_EQ(rgb(image, 0, 0), expected) << table;
        EXPECT_EQ(rgb(image, 1, 0), 0xAAAAAAu) << table;
    }
}

TEST(MetafileBitmap, ABitmapOfPaletteIndexesTakesTheSelectedPalettesColours) {
    // Two 8-bit pixels whose table holds the palette indexes 2 and 0.
    Params dib;
    dib.d(40).d(2).d(1).w(1).w(8).d(0).d(0).d(0).d(0).d(2).d(0);
    dib.w(2).w(0);
    dib.b(0).b(1).w(0);
    Params palette;
    // Three entries of red, green, blue and flags: red, black and white. Pixel 0 goes through
    // table entry 0 to palette index 2, white, and pixel 1 to index 0, red, hence "or".
    palette.w(0x0300).w(3).b(255).b(0).b(0).b(0).b(0).b(0).b(0).b(0).b(255).b(255).b(255).b(0);
    const auto bytes =
        MetafileBuilder(1)
            .add(kCreatePalette, palette)
            .add(kSelectPalette, P({0}))
            .add(kRealizePalette)
            .add(kStretchDib, Append(Params().d(kSrcCopy).w(1).words({1, 2, 0, 0, 1, 2, 0, 0}), dib))
            .bytes();
    QImage image = greySurface(2, 1);
    RasterDc dc(image);
    const PlayResult result = PlayMetafile(bytes, dc);
    ASSERT_TRUE(result.ok());
    // Drawing could succeed even if a palette record were passed over, so the count of skipped
    // records is checked as well.
    EXPECT_EQ(result.recordsSkipped, 0u);
    EXPECT_EQ(picture(image), "\nor\n");
}

TEST(MetafileBitmap, SetDibitsToDeviceAndSetPixelDrawAtTheirPlace) {
    // The colours are listed from the top row down, so they read like the expected picture: red
    // and white above black and red. The record ends with height, width, y and x, which puts the 2
    // by 2 block at (1, 1); the single pixel gives y = 0 before x = 3.
    const Params dib = Dib24(2, 2, {0xFF0000, 0xFFFFFF, 0x000000, 0xFF0000});
    const auto bytes = MetafileBuilder()
                           .add(kSetDibToDev, Append(P({0, 2, 0, 0, 0, 2, 2, 1, 1}), dib))
                           .add(kSetPixel, Params().d(ColorRef(255, 255, 255)).words({0, 3}))
                           .bytes();
    QImage image = greySurface(4, 3);
    RasterDc dc(image);
    ASSERT_TRUE(PlayMetafile(bytes, dc).ok());
    EXPECT_EQ(picture(image), "\n...o\n.ro.\n.#r.\n");
}

// The three brushes take slots 0, 1 and 2 in the order they are created, and the select records
// count on that.
TEST(MetafileBitmap, FloodFillsStopAtTheirBorderOrKeepToTheirSurface) {
    constexpr std::uint16_t kFloodFill = 0x0419;
    constexpr std::uint16_t kExtFloodFill = 0x0548;
    MetafileBuilder mf(3);
    mf.add(kCreateBrushIndirect, Params().w(1).d(0).w(0)).add(kSelectObject, P({0}));
    // The first brush is hollow, so only the black outline is drawn and the inside stays grey for
    // the fill. Right and bottom are exclusive: the outline covers columns 1 to 6 and rows 1 to 4.
    mf.add(kRectangle, P({5, 7, 1, 1}));
    mf.add(kCreateBrushIndirect, Params().w(0).d(ColorRef(255, 0, 0)).w(0)).add(kSelectObject, P({1}));
    // Starts inside at (3, 3) and spreads until it meets black, the border colour given here.
    mf.add(kFloodFill, Params().d(ColorRef(0, 0, 0)).words({3, 3}));
    mf.add(kCreateBrushIndirect, Params().w(0).d(ColorRef(255, 255, 255)).w(0)).add(kSelectObject, P({2}));
    // Mode 1 turns the colour's meaning round: the fill keeps to connected pixels of this grey.
    // From (0, 0) it covers the outside and stops at the outline.
    mf.add(kExtFloodFill, Params().w(1).d(ColorRef(0x80, 0x80, 0x80)).words({0, 0}));
    QImage image = greySurface(8, 6);
    RasterDc dc(image);
    ASSERT_TRUE(PlayMetafile(mf.bytes(), dc).ok());
    EXPECT_EQ(picture(image), "\noooooooo\no######o\no#rrrr#o\no#rrrr#o\no######o\noooooooo\n");
}

} // namespace
} // namespace quillet::platform
