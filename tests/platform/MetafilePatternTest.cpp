// Metafile pattern brushes on the raster Dc: tiled from the brush origin, pixel for pixel; a
// one-bit pattern takes the text and background colours.
#include "Surface.h"

#include "platform/MetafileBuilder.h"
#include "platform/MetafileDc.h"
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
constexpr std::uint32_t kPatCopy = 0x00F00021;

// A 2 × 2 packed bitmap of 24 bits: top row red, white; bottom row black, white.
Params TwoByTwoDib() {
    Params p;
    p.d(40).d(2).d(2).w(1).w(24).d(0).d(0).d(0).d(0).d(0).d(0);
    p.b(0).b(0).b(0).b(255).b(255).b(255).w(0); // bottom row first
    p.b(0).b(0).b(255).b(255).b(255).b(255).w(0);
    return p;
}

// A 2 × 2 one-bit packed bitmap with a black and white table: top row 1 0, bottom row 0 1.
Params TwoByTwoMonoDib() {
    Params p;
    p.d(40).d(2).d(2).w(1).w(1).d(0).d(0).d(0).d(0).d(0).d(0);
    p.d(0).d(0xFFFFFF);
    p.b(0x40).b(0).w(0); // bottom row: 0 1
    p.b(0x80).b(0).w(0); // top row: 1 0
    return p;
}

std::string Played(MetafileBuilder& mf, const Params& brush, std::uint16_t function) {
    mf.add(function, brush).add(kSelectObject, P({0}));
    mf.add(kSetTextColor, Params().d(ColorRef(255, 0, 0))).add(kSetBkColor, Params().d(ColorRef(0, 0, 0)));
    mf.add(kPatBlt, Params().d(kPatCopy).words({4, 5, 0, 1}));
    QImage image = greySurface(6, 4);
    RasterDc dc(image);
    EXPECT_TRUE(PlayMetafile(mf.bytes(), dc).ok());
    return picture(image);
}

TEST(MetafilePattern, PatternsAreTiledFromTheBrushOriginAndOneBitOnesTakeTheTextColours) {
    const auto colourBits = TwoByTwoDib().bytes;
    const auto monoBits = TwoByTwoMonoDib().bytes;
    Params colourDib = Params().w(5).w(0);
    colourDib.bytes.insert(colourDib.bytes.end(), colourBits.begin(), colourBits.end());
    Params monoDib = Params().w(3).w(0);
    monoDib.bytes.insert(monoDib.bytes.end(), monoBits.begin(), monoBits.end());
    // A device bitmap of 2 × 2, one plane of one bit, rows of two bytes: 1 0, then 0 1.
    Params mono;
    mono.words({0, 2, 2, 2}).b(1).b(1).d(0);
    for (int i = 0; i < 9; ++i) {
        mono.w(0);
    }
    mono.b(0x80).b(0).b(0x40).b(0);
    struct Case {
        const char* name;
        Params brush;
        std::uint16_t function;
        std::string expected;
    };
    const Case cases[] = {
        {"a colour pattern keeps its colours", colourDib, kDibCreatePatternBrush,
         "\n.ororo\n.o#o#o\n.ororo\n.o#o#o\n"},
        {"a one-bit pattern: 0 in the text colour, 1 in the background", monoDib, kDibCreatePatternBrush,
         "\n.r#r#r\n.#r#r#\n.r#r#r\n.#r#r#\n"},
        {"a one-bit device bitmap likewise", mono, kCreatePatternBrush, "\n.r#r#r\n.#r#r#\n.r#r#r\n.#r#r#\n"},
    };
    for (const Case& c : cases) {
        MetafileBuilder mf(1);
        EXPECT_EQ(Played(mf, c.brush, c.function), c.expected) << c.name;
    }
}

TEST(MetafilePattern, APatternBrushRecordedIntoAMetafileTilesWhenPlayed) {
    auto pattern = std::make_shared<BrushPattern>();
    pattern->width = 2;
    pattern->height = 1;
    pattern->twoColour = true;
    pattern->pixels = {0, 1};
    MetafileDc recorder;
    recorder.selectBrush(Brush::patterned(pattern, {128, 0, 0}));
    recorder.setTextColour({255, 0, 0});
    recorder.setBackgroundColour(kWhite);
    recorder.patBlt({0, 0, 4, 1}, BlitOp::PatCopy);
    const auto bytes = recorder.finish();
    ASSERT_TRUE(bytes.ok());
    QImage image = greySurface(5, 1);
    RasterDc dc(image);
    ASSERT_TRUE(PlayMetafile(bytes.value(), dc).ok());
    EXPECT_EQ(picture(image), "\nroro.\n");
}

} // namespace
} // namespace quillet::platform
