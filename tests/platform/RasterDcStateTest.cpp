// Clipping, saved states, mapping, block transfers and images on the raster Dc.
#include "Surface.h"

#include "platform/Image.h"
#include "platform/RasterDc.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

// The rectangle reaches far past the test surfaces on all sides, so whatever ends up painted is
// the shape of the clipping in force and not of the fill.
void fillAll(Dc& dc) {
    dc.fillRect({-100, -100, 1000, 1000}, Brush::solid(kBlack));
}

TEST(RasterDcState, ClipRectanglesFollowSaveAndRestore) {
    QImage image = greySurface();
    RasterDc dc(image);
    dc.intersectClipRect({10, 10, 30, 30});
    const int level = dc.saveState();
    EXPECT_EQ(level, 1);
    // Both changes come after the save, so the restore must undo them. Had the exclusion survived,
    // the painted extent would start at y = 20 instead of 10.
    dc.excludeClipRect({10, 10, 30, 20});
    dc.setMapMode(MapMode::Anisotropic);
    // A negative argument counts back from the latest save, a positive one names a level. Going
    // back one step uses up level 1, which is why naming it two lines later fails.
    EXPECT_TRUE(dc.restoreState(-1));
    EXPECT_EQ(dc.mapMode(), MapMode::Text);
    EXPECT_FALSE(dc.restoreState(1)); // nothing saved any more
    fillAll(dc);
    EXPECT_EQ(paintedExtent(image), (Extent{10, 10, 30, 30})) << picture(image);
}

TEST(RasterDcState, TheClipLimitStaysUnderTheDcsOwnClipping) {
    QImage image = greySurface();
    RasterDc dc(image);
    // The limit is set before the save and the clip rectangle after it. An extent starting at x =
    // 10 would mean that the rectangle outlived the restore, and one reaching past x = 20 that the
    // limit was lost with it.
    dc.setClipLimit(QRegion(0, 0, 20, 64));
    dc.saveState();
    dc.intersectClipRect({10, 0, 40, 64});
    dc.restoreState(-1);
    fillAll(dc);
    EXPECT_EQ(paintedExtent(image), (Extent{0, 0, 20, 64}));
}

TEST(RasterDcState, FiguresPassThroughTheMapping) {
    QImage image = greySurface();
    RasterDc dc(image);
    dc.setMapMode(MapMode::Anisotropic);
    // 200 by 100 logical units map onto 50 by 50 pixels, so x is divided by 4 and y by 2 before
    // the origin (4, 4) is added: 100 / 4 + 4 = 29 and 50 / 2 + 4 = 29.
    dc.setWindowExtent({200, 100});
    dc.setViewportExtent({50, 50});
    dc.setViewportOrigin({4, 4});
    dc.selectPen(Pen::null());
    dc.selectBrush(Brush::solid(kBlack));
    dc.rectangle({0, 0, 100, 50}); // device (4, 4, 29, 29); a null pen leaves out the last column and row
    EXPECT_EQ(paintedExtent(image), (Extent{4, 4, 28, 28})) << picture(image);
}

TEST(RasterDcState, PatBltOperations) {
    struct Case {
        BlitOp op;
        std::uint32_t expected;
    };
    // The expected values follow from the grey 0x808080 and the blue brush 0x0000FF: PatInvert is
    // their exclusive or, 0x80807F, and DstInvert is the complement of the grey, 0x7F7F7F.
    const Case cases[] = {{BlitOp::Blackness, 0},
                          {BlitOp::Whiteness, 0xFFFFFF},
                          {BlitOp::PatCopy, 0x0000FF},
                          {BlitOp::PatInvert, 0x80807F},
                          {BlitOp::DstInvert, 0x7F7F7F}};
    for (const Case& c : cases) {
        // A fresh surface for each case, because the inverting operations depend on what is
        // already there.
        QImage image = greySurface(16, 16);
        RasterDc dc(image);
        dc.selectBrush(Brush::solid({0, 0, 255}));
        EXPECT_TRUE(dc.patBlt({2, 2, 6, 6}, c.op));
        EXPECT_EQ(rgb(image, 2, 2), c.expected) << static_cast<int>(c.op);
        // Right and bottom edges are exclusive, so (6, 6) is the first pixel outside.
        EXPECT_EQ(rgb(image, 6, 6), kGrey);
    }
    QImage image = greySurface(16, 16);
    RasterDc dc(image);
    EXPECT_FALSE(dc.patBlt({2, 2, 6, 6}, BlitOp::SrcCopy));                 // needs a source
    EXPECT_FALSE(dc.patBlt({2, 2, 6, 6}, static_cast<BlitOp>(0x01F00021))); // not an operation code
    EXPECT_EQ(paintedExtent(image), Extent{});
}

TEST(RasterDcState, StretchBltStretchesAndMirrorsOnNegativeExtents) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, 0xFFFF0000);
    source.setPixel(1, 0, 0xFF0000FF);
    const Image picture(source);
    // Stretches the red and blue pair onto a grey surface and spells out its top row, a dot
    // standing for a pixel that is neither colour.
    const auto row = [&](Point at, Size size, Point from, Size fromSize) {
        QImage image = greySurface(8, 2);
        RasterDc dc(image);
        EXPECT_TRUE(dc.stretchBlt(at, size, picture, from, fromSize, BlitOp::SrcCopy));
        std::string out;
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t p = rgb(image, x, 0);
            out += p == 0xFF0000 ? 'r' : p == 0x0000FF ? 'b' : '.';
        }
        return out;
    };
    EXPECT_EQ(row({0, 0}, {4, 1}, {0, 0}, {2, 1}), "rrbb....");
    // A negative extent runs left from its starting point: from x = 4 with width -4 it covers
    // columns 0 to 3, mirrored. Negative source and destination widths together cancel out, as the
    // last of these cases shows.
    EXPECT_EQ(row({4, 0}, {-4, 1}, {0, 0}, {2, 1}), "bbrr....");
    EXPECT_EQ(row({0, 0}, {4, 1}, {2, 0}, {-2, 1}), "bbrr....");
    EXPECT_EQ(row({8, 0}, {-4, 1}, {2, 0}, {-2, 1}), "....rrbb");

    QImage image = greySurface(8, 2);
    RasterDc dc(image);
    EXPECT_FALSE(dc.stretchBlt({0, 0}, {4, 1}, Image(), {0, 0}, {2, 1}, BlitOp::SrcCopy));
    EXPECT_FALSE(dc.stretchBlt({0, 0}, {4, 1}, picture, {0, 0}, {2, 1}, static_cast<BlitOp>(0x01CC0020)));
}

TEST(RasterDcState, InvertRectTwiceRestores) {
    QImage image = greySurface(16, 16);
    RasterDc dc(image);
    dc.invertRect({2, 2, 6, 6});
    EXPECT_EQ(rgb(image, 5, 5), 0x7F7F7Fu);
    EXPECT_EQ(rgb(image, 6, 6), kGrey);
    dc.invertRect({2, 2, 6, 6});
    EXPECT_EQ(paintedExtent(image), Extent{});
}

// Arguments a damaged metafile may carry: every verb does work bounded by the surface and
// draws only inside it.
TEST(RasterDcState, AbsurdArgumentsDrawWithinTheSurfaceInBoundedTime) {
    // Fits a 32-bit int, but the distance from -kHuge to kHuge, 4,000,000,000, does not, so widths
    // and midpoints overflow unless they are computed in a wider type.
    constexpr int kHuge = 2'000'000'000;
    QImage image = greySurface(32, 32);
    RasterDc dc(image);
    const std::vector<Pen> pens = {Pen{},
                                   {PenStyle::Dash, 1, kBlack},
                                   {PenStyle::Solid, kHuge, kBlack},
                                   {PenStyle::InsideFrame, 40, kBlack}};
    std::vector<Point> many(20'000);
    for (std::size_t i = 0; i < many.size(); ++i) {
        // Successive points swing from far left to far right, one row lower each time, from y =
        // -10,000 to 9,999. Few of the segments come near the 32 rows of the surface.
        many[i] = {static_cast<int>(i % 2 == 0 ? -kHuge : kHuge), static_cast<int>(i) - 10'000};
    }
    // One plausible count, one negative and one far beyond the 20,000 points supplied.
    const int counts[] = {3, -1, 1'000'000};
    for (const Pen& pen : pens) {
        dc.selectPen(pen);
        dc.selectBrush(Brush::hatched(Hatch::DiagonalCross, kBlack));
        dc.rectangle({-kHuge, -kHuge, kHuge, kHuge});
        dc.ellipse({-kHuge, -kHuge, kHuge, kHuge});
        dc.roundRect({-kHuge, -kHuge, kHuge, kHuge}, {kHuge, kHuge});
        dc.pie({-kHuge, -kHuge, kHuge, kHuge}, {0, 0}, {kHuge, -kHuge});
        dc.chord({-kHuge, 5, kHuge, 6}, {-kHuge, 5}, {kHuge, 5});
        dc.moveTo({-kHuge, -kHuge});
        dc.lineTo({kHuge, kHuge - 7});
        dc.polyline(many);
        dc.polygon(many);
        dc.polyPolygon(many, counts);
    }
    Font font;
    font.faceName = "Helv";
    font.height = kHuge;
    dc.selectFont(font);
    dc.textOut({-kHuge, 0}, std::string(100'000, 'W'));
    EXPECT_GT(dc.textExtent("W").height, 0);
    dc.setMapMode(MapMode::Anisotropic);
    // One logical unit now spans 2,000,000,000 pixels, so even the small corner coordinate 3 maps
    // to 6,000,000,000, outside the int range.
    dc.setWindowExtent({1, 1});
    dc.setViewportExtent({kHuge, kHuge});
    dc.rectangle({-3, -3, 3, 3});
    QImage one(1, 1, QImage::Format_RGB32);
    dc.stretchBlt({-kHuge, -kHuge}, {kHuge, kHuge}, Image(one), {0, 0}, {kHuge, -kHuge}, BlitOp::SrcCopy);
    EXPECT_EQ(image.size(), QSize(32, 32));
}

// A polyline of thousands of points with the widest pen, over a page at 96 pixels per inch:
// every segment covers the whole page, which used to cost the page's area per segment.
TEST(RasterDcState, AWidePenPolylineCostsWhatItCoversNotPointsTimesArea) {
    QImage image = greySurface(816, 1056);
    RasterDc dc(image);
    // The pen is far wider than the page diagonal of about 1,335 pixels. Painting the segments one
    // by one would touch 8,499 times 861,696 pixels, over seven billion.
    dc.selectPen({PenStyle::Solid, 65535, kBlack});
    std::vector<Point> points(8500);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = {static_cast<int>(i * 97 % 816), static_cast<int>(i * 61 % 1056)};
    }
    const auto start = std::chrono::steady_clock::now();
    dc.polyline(points);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(paintedExtent(image), (Extent{0, 0, 816, 1056}));
    // The extent alone would not reveal holes, so the corners and the centre are sampled too.
    for (const auto& [x, y] : {std::pair{0, 0}, {815, 0}, {408, 528}, {0, 1055}, {815, 1055}}) {
        EXPECT_EQ(rgb(image, x, y), 0u) << x << "," << y;
    }
    // Tens of milliseconds under the sanitizers; the margin is for a loaded machine.
    EXPECT_LT(seconds, 3.0);
}

TEST(RasterDcState, ExtTextOutFillsAndClipsToItsRectangle) {
    QImage image = greySurface(80, 30);
    RasterDc dc(image);
    Font font;
    font.faceName = "Helv";
    font.height = 20;
    dc.selectFont(font);
    // With a transparent background mode, the white fill can only come from the options passed to
    // extTextOut.
    dc.setBackgroundMode(BackgroundMode::Transparent);
    const Rect box{5, 5, 30, 25};
    dc.extTextOut({10, 5}, {true, true}, &box, "WWWWWWWW", {});
    EXPECT_EQ(paintedExtent(image), (Extent{5, 5, 30, 25})) << picture(image);
    // This pixel lies left of the text, which starts at x = 10, so its white comes from the
    // rectangle fill.
    EXPECT_EQ(rgb(image, 6, 6), 0xFFFFFFu);
    int black = 0;
    for (int x = 5; x < 30; ++x) {
        for (int y = 5; y < 25; ++y) {
            black += rgb(image, x, y) == 0;
        }
    }
    // The fill alone already gives the expected extent. Black pixels prove that the text was drawn
    // over it, and no exact number is asked for because it depends on the glyph shapes.
    EXPECT_GT(black, 0);
}

} // namespace
} // namespace quillet::platform
