// Pixel probes of the raster Dc's figures: where edges fall, pen bands, inverting operations,
// dash styles, hatch patterns and arc direction.
#include "Surface.h"

#include "platform/RasterDc.h"
#include "platform/Rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

constexpr Rgb kRed{255, 0, 0};
// White stands out from the grey surface, so a filled interior counts as painted when extents are
// measured.
const Brush kWhiteBrush = Brush::solid(kWhite);

using Draw = std::function<void(Dc&)>;

// Whatever draw does not set stays at the Dc's defaults, and several tests rely on them: a solid
// black pen one pixel wide, and an opaque white background behind dashes and hatches.
QImage drawn(const Draw& draw, int size = 64) {
    QImage image = greySurface(size, size);
    RasterDc dc(image);
    draw(dc);
    return image;
}

Pen pen(PenStyle style, int width) {
    return {style, width, kBlack};
}

// The % of C++ keeps the sign of its left side, so -3 % 8 is -3. Adding 8 gives 5, and the second
// % brings the 8 that a multiple of 8 produces back to 0.
int mod8(int v) {
    return ((v % 8) + 8) % 8;
}

// Extents leave out their right and bottom too, so a box that paints columns 10 to 19 reports 10
// and 20. A centred pen 5 wide reaches 2 pixels past the edge pixels: 10 - 2 = 8 on the left, and
// 19 + 2 = 21, reported as 22, on the right. With a null pen the interior stops one pixel earlier,
// at column 18, reported as 19.
TEST(RasterDcFigures, BoxesExcludeTheirRightAndBottomEdge) {
    struct Case {
        const char* name;
        Pen pen;
        Draw draw;
        Extent expected;
    };
    const Rect box{10, 10, 20, 30};
    const std::vector<Case> cases = {
        {"rectangle", Pen{}, [&](Dc& dc) { dc.rectangle(box); }, {10, 10, 20, 30}},
        {"ellipse", Pen{}, [&](Dc& dc) { dc.ellipse(box); }, {10, 10, 20, 30}},
        {"rounded rectangle",
         Pen{},
         [&](Dc& dc) {
             dc.roundRect(box, {4, 4});
         },
         {10, 10, 20, 30}},
        {"pie with equal radials",
         Pen{},
         [&](Dc& dc) {
             // Equal radials stand for the whole ellipse, not for an empty slice, so the extent is
             // that of the full box.
             dc.pie(box, {25, 20}, {25, 20});
         },
         {10, 10, 20, 30}},
        {"inside-frame rectangle 5 wide",
         pen(PenStyle::InsideFrame, 5),
         [&](Dc& dc) { dc.rectangle(box); },
         {10, 10, 20, 30}},
        {"inside-frame ellipse 5 wide",
         pen(PenStyle::InsideFrame, 5),
         [&](Dc& dc) { dc.ellipse(box); },
         {10, 10, 20, 30}},
        {"inside-frame rounded rectangle 5 wide",
         pen(PenStyle::InsideFrame, 5),
         [&](Dc& dc) {
             dc.roundRect(box, {6, 6});
         },
         {10, 10, 20, 30}},
        {"centred solid rectangle 5 wide",
         pen(PenStyle::Solid, 5),
         [&](Dc& dc) { dc.rectangle(box); },
         {8, 8, 22, 32}},
        {"null pen rectangle", Pen::null(), [&](Dc& dc) { dc.rectangle(box); }, {10, 10, 19, 29}},
        {"null pen ellipse", Pen::null(), [&](Dc& dc) { dc.ellipse(box); }, {10, 10, 19, 29}},
        {"one-pixel box",
         Pen{},
         [&](Dc& dc) {
             dc.rectangle({5, 5, 6, 6});
         },
         {5, 5, 6, 6}},
        {"empty box",
         Pen{},
         [&](Dc& dc) {
             // Left equals right, so nothing is painted although the box is four rows high.
             dc.rectangle({5, 5, 5, 9});
         },
         {}},
    };
    for (const Case& c : cases) {
        const QImage image = drawn([&](Dc& dc) {
            dc.selectPen(c.pen);
            dc.selectBrush(kWhiteBrush);
            c.draw(dc);
        });
        EXPECT_EQ(paintedExtent(image), c.expected) << c.name << picture(image);
    }
}

// The probed rows, 10 and 15, run through the middle of each figure, clear of the top and bottom
// bands, so that only the side bands show. For the rectangle these are columns 0 to 3 and 26 to
// 29, since 30 - 4 = 26.
TEST(RasterDcFigures, InsideFramePenKeepsItsWholeWidthInsideTheBox) {
    const QImage image = drawn([](Dc& dc) {
        dc.selectPen(pen(PenStyle::InsideFrame, 4));
        dc.selectBrush(kWhiteBrush);
        dc.rectangle({0, 0, 30, 20});
        dc.ellipse({32, 0, 62, 30});
    });
    for (int x = 0; x < 30; ++x) {
        const bool band = x < 4 || x >= 26;
        EXPECT_EQ(rgb(image, x, 10), band ? 0u : 0xFFFFFFu) << "rectangle column " << x << picture(image);
    }
    // Across the ellipse's middle row the band is as wide as the pen on both sides.
    for (int x = 32; x < 62; ++x) {
        const bool band = x < 36 || x >= 58;
        EXPECT_EQ(rgb(image, x, 15), band ? 0u : 0xFFFFFFu) << "ellipse column " << x << picture(image);
    }
}

// Every figure drawn with Not inverts exactly the pixels the same figure covers when drawn
// solid, each once; drawn again with Not or XorPen it restores the surface.
TEST(RasterDcFigures, InvertingFiguresTouchEachPixelOnceAndUndoThemselves) {
    struct Case {
        const char* name;
        Pen pen;
        Brush brush;
        Draw draw;
    };
    // The background stays opaque, so the gaps between the hatch lines go through the raster
    // operation as well, and under Not the whole interior is inverted, not just the lines.
    const Brush hatch = Brush::hatched(Hatch::DiagonalCross, kBlack);
    // Concave, with a repeated point; its outline never crosses itself (crossing outlines cancel
    // where they cross under an inverting operation, one segment after another).
    const Point zigzag[] = {{5, 5},   {50, 5},  {50, 50}, {30, 50}, {30, 20},
                            {20, 20}, {20, 50}, {5, 50},  {5, 50}};
    // Crosses itself, so it is drawn with a null pen and only its fill is tested.
    const Point star[] = {{30, 2}, {40, 60}, {2, 20}, {60, 20}, {20, 60}};
    const std::vector<Case> cases = {
        {"rectangle", Pen{}, Brush::hollow(),
         [](Dc& dc) {
             dc.rectangle({5, 5, 40, 30});
         }},
        {"filled rectangle", Pen{}, kWhiteBrush,
         [](Dc& dc) {
             dc.rectangle({5, 5, 40, 30});
         }},
        {"rectangle one pixel wide", Pen{}, Brush::hollow(),
         [](Dc& dc) {
             // The left and right edges fall on the same column here. Drawn as two separate edges
             // they would invert it twice and leave it unchanged.
             dc.rectangle({5, 5, 6, 30});
         }},
        {"rectangle one pixel high", Pen{}, Brush::hollow(),
         [](Dc& dc) {
             dc.rectangle({5, 5, 40, 6});
         }},
        {"rectangle two pixels high", Pen{}, Brush::hollow(),
         [](Dc& dc) {
             // Rows 5 and 6 are the top and bottom edges, with nothing between them for the sides
             // to paint.
             dc.rectangle({5, 5, 40, 7});
         }},
        {"wide rectangle thinner than its pen", pen(PenStyle::InsideFrame, 6), kWhiteBrush,
         [](Dc& dc) {
             // Seven rows cannot hold two bands of 6: one from the top would take rows 5 to 10 and
             // one from the bottom rows 6 to 11. The shared rows must still be inverted once.
             dc.rectangle({5, 5, 40, 12});
         }},
        {"centred wide rectangle", pen(PenStyle::Solid, 3), kWhiteBrush,
         [](Dc& dc) {
             dc.rectangle({5, 5, 40, 30});
         }},
        {"dotted rectangle", pen(PenStyle::Dot, 1), kWhiteBrush,
         [](Dc& dc) {
             dc.rectangle({5, 5, 40, 30});
         }},
        {"dotted rectangle one pixel wide", pen(PenStyle::Dot, 1), Brush::hollow(),
         [](Dc& dc) {
             dc.rectangle({5, 5, 6, 30});
         }},
        {"ellipse", Pen{}, kWhiteBrush,
         [](Dc& dc) {
             dc.ellipse({3, 3, 60, 40});
         }},
        {"thin ellipse", Pen{}, kWhiteBrush,
         [](Dc& dc) {
             dc.ellipse({3, 3, 60, 6});
         }},
        {"tiny ellipses", Pen{}, kWhiteBrush,
         [](Dc& dc) {
             // Boxes 1, 2 and 3 pixels across, where the mirrored parts of an ellipse fall on the
             // same pixels.
             dc.ellipse({3, 3, 4, 4});
             dc.ellipse({6, 3, 8, 5});
             dc.ellipse({10, 3, 13, 6});
         }},
        {"wide ellipse", pen(PenStyle::InsideFrame, 5), hatch,
         [](Dc& dc) {
             dc.ellipse({3, 3, 60, 40});
         }},
        {"dashed ellipse", pen(PenStyle::Dash, 1), kWhiteBrush,
         [](Dc& dc) {
             dc.ellipse({3, 3, 60, 40});
         }},
        {"rounded rectangle", pen(PenStyle::InsideFrame, 2), kWhiteBrush,
         [](Dc& dc) {
             dc.roundRect({3, 3, 60, 40}, {20, 12});
         }},
        {"arc", Pen{}, Brush::hollow(),
         [](Dc& dc) {
             dc.arc({3, 3, 60, 50}, {60, 3}, {3, 50});
         }},
        {"wide arc", pen(PenStyle::Solid, 4), Brush::hollow(),
         [](Dc& dc) {
             dc.arc({6, 6, 56, 50}, {3, 3}, {60, 30});
         }},
        {"pie", Pen{}, kWhiteBrush,
         [](Dc& dc) {
             // The two straight edges meet each other at the centre and the curve at its ends;
             // those shared pixels are the ones at risk of being painted twice.
             dc.pie({3, 3, 60, 50}, {60, 3}, {3, 50});
         }},
        {"wide pie", pen(PenStyle::InsideFrame, 3), hatch,
         [](Dc& dc) {
             dc.pie({3, 3, 60, 50}, {3, 3}, {3, 50});
         }},
        {"chord", Pen{}, kWhiteBrush,
         [](Dc& dc) {
             dc.chord({3, 3, 60, 50}, {60, 3}, {3, 50});
         }},
        {"wide chord", pen(PenStyle::Solid, 3), kWhiteBrush,
         [](Dc& dc) {
             dc.chord({6, 6, 56, 50}, {0, 30}, {60, 30});
         }},
        {"polygon", Pen{}, kWhiteBrush, [&](Dc& dc) { dc.polygon(zigzag); }},
        {"dashed polygon", pen(PenStyle::Dash, 1), kWhiteBrush, [&](Dc& dc) { dc.polygon(zigzag); }},
        {"wide polygon", pen(PenStyle::Solid, 3), hatch, [&](Dc& dc) { dc.polygon(zigzag); }},
        {"self-crossing polygon, winding", Pen::null(), kWhiteBrush,
         [&](Dc& dc) {
             // Winding also fills the middle of the star, which the outline goes round twice. It
             // must be inverted once all the same.
             dc.setFillMode(FillMode::Winding);
             dc.polygon(star);
         }},
        {"polyline doubling back", Pen{}, Brush::hollow(), [&](Dc& dc) { dc.polyline(zigzag); }},
        {"wide polyline", pen(PenStyle::Solid, 5), Brush::hollow(), [&](Dc& dc) { dc.polyline(zigzag); }},
        {"lines sharing end points", Pen{}, Brush::hollow(),
         [](Dc& dc) {
             // Each line leaves out its last point, so the next one paints the joint. The chain
             // ends where it began, and {5, 5} is painted by the first line alone.
             dc.moveTo({5, 5});
             dc.lineTo({50, 5});
             dc.lineTo({50, 40});
             dc.lineTo({5, 60});
             dc.lineTo({5, 5});
         }},
        {"hatched opaque", Pen::null(), hatch,
         [](Dc& dc) {
             dc.rectangle({0, 0, 64, 64});
         }},
    };
    for (const Case& c : cases) {
        // The brush is a parameter so that the same figure can be drawn with a solid one to find
        // its coverage and with the case's own to test the operation.
        const auto draw = [&](Dc& dc, RasterOp op, Brush brush) {
            dc.setRasterOp(op);
            dc.selectPen(c.pen);
            dc.selectBrush(brush);
            c.draw(dc);
        };
        // A hollow brush must stay hollow, or the coverage would include an interior that the case
        // does not paint. Any other brush becomes solid black, so that its whole interior differs
        // from the grey.
        const Brush solidBrush = c.brush.style == BrushStyle::Hollow ? c.brush : Brush::solid(kBlack);
        const QImage covered = drawn([&](Dc& dc) {
            dc.setBackgroundColour(kBlack);
            draw(dc, RasterOp::CopyPen, solidBrush);
        });
        const QImage inverted = drawn([&](Dc& dc) { draw(dc, RasterOp::Not, c.brush); });
        int differences = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Not turns the grey 0x808080 into 0x7F7F7F. A pixel inverted twice is grey again
                // and a missed one is still grey; either way the two conditions disagree and the
                // pixel is counted, as is one inverted outside the figure.
                differences += (rgb(covered, x, y) != kGrey) != (rgb(inverted, x, y) == 0x7F7F7Fu);
            }
        }
        // Without this, a figure that paints nothing would pass, since its two images agree
        // everywhere.
        EXPECT_NE(paintedExtent(covered), Extent{}) << c.name;
        EXPECT_EQ(differences, 0) << c.name << picture(covered) << picture(inverted);

        // A fixed seed gives the same noise in each run. Over noise, a pixel restored from the
        // wrong place or with the wrong bits shows up, which a flat colour could hide.
        std::mt19937 random(7);
        QImage original(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                original.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
            }
        }
        for (const RasterOp op : {RasterOp::Not, RasterOp::XorPen}) {
            // A deep copy, so that the original stays unpainted for the comparison and for the
            // next operation.
            QImage image = original.copy();
            RasterDc dc(image);
            draw(dc, op, c.brush);
            // Inverting twice gives the old value back, and so does XOR with the same pen and
            // brush. That holds only if the second drawing covers the same pixels with the same
            // colours, including the phase of dashes and hatches.
            draw(dc, op, c.brush);
            EXPECT_TRUE(image == original) << c.name << " op " << static_cast<int>(op);
        }
    }
}

// A wide polyline or chain of lines under an operation that depends on the surface covers the
// union of its segments' bands and end discs, each pixel as if painted once, and nothing else;
// narrow and wide pens, with the clip cutting through them.
TEST(RasterDcFigures, PiesAndChordsCopiedOverWhiteArePaintedAsThoughEachPixelOnce) {
    // On white, masking with the pen gives the pen's own colour as copying does, but only a copy
    // may paint the straight edges over the outline and interior already painted: the two must
    // give the same pixels. Random boxes, radials (on, in and beyond the box), pens and brushes.
    std::mt19937 random(31);
    // Gives 0 to n - 1.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Brush brushes[] = {kWhiteBrush, Brush::solid(kRed), Brush::hatched(Hatch::Cross, kRed),
                             Brush::hollow()};
    for (int i = 0; i < 600; ++i) {
        const int left = below(20) - 4;
        const int top = below(20) - 4;
        // The added 1 keeps the box at least one pixel wide and high: widths and heights run from
        // 1 to 60, and the left and top from -4 to 15, so some boxes start off the surface.
        const Rect box{left, top, left + 1 + below(60), top + 1 + below(60)};
        const Point start{below(80) - 8, below(80) - 8};
        // Every ninth round uses one point for both radials and so asks for the whole ellipse.
        const Point end = i % 9 == 0 ? start : Point{below(80) - 8, below(80) - 8};
        // Every third round allows widths up to 18, often more than a small box can hold; the
        // others stay between 1 and 4. The large widths fall to pies, because chords are drawn
        // when i % 3 is 1.
        const Pen outline{i % 4 == 0 ? PenStyle::InsideFrame : PenStyle::Solid,
                          1 + below(i % 3 == 0 ? 18 : 4), Rgb{0, 0, 160}};
        const Brush& brush = brushes[i % 4];
        const bool chord = i % 3 == 1;
        const bool clipped = i % 5 == 0;
        const auto draw = [&](RasterOp op) {
            QImage image(72, 72, QImage::Format_RGB32);
            image.fill(Qt::white);
            RasterDc dc(image);
            dc.setRasterOp(op);
            dc.selectPen(outline);
            dc.selectBrush(brush);
            // Opaque, so that the gaps of the cross hatch are painted too and take part in the
            // comparison.
            dc.setBackgroundMode(BackgroundMode::Opaque);
            if (clipped) {
                // Cuts a hole out of the middle of the surface instead of narrowing it from
                // outside, so that spans are broken in two.
                dc.excludeClipRect({20, 20, 35, 40});
            }
            if (chord) {
                dc.chord(box, start, end);
            } else {
                dc.pie(box, start, end);
            }
            return image;
        };
        const QImage copied = draw(RasterOp::CopyPen);
        // Masking white with a colour gives that colour, but masking twice shows: the outline
        // 0x0000A0 and then red 0xFF0000 leave 0x000000, where a copy would leave red. Equal
        // images mean that the overlaps were settled in the same way in both.
        const QImage masked = draw(RasterOp::MaskPen);
        ASSERT_TRUE(copied == masked)
            << (chord ? "chord " : "pie ") << box.left << "," << box.top << " " << box.right << ","
            << box.bottom << " from " << start.x << "," << start.y << " to " << end.x << "," << end.y
            << " pen " << outline.width << " brush " << i % 4;
    }
}

// The expected image is worked out pixel by pixel: fillWideLine marks each segment in one mask,
// and a marked pixel must hold its old colour ANDed with the pen's. The points include a repeated
// one, which makes a segment of no length, and they end where they started.
TEST(RasterDcFigures, WideLinesCoverTheUnionOfTheirSegmentsOnce) {
    const std::vector<Point> points = {{4, 4}, {40, 9}, {44, 40}, {44, 40}, {12, 30}, {50, 58}, {4, 4}};
    const Rect clip{2, 6, 60, 50};
    // Must stay equal to the Rgb given to the pen below; it is the same colour as one number, for
    // the AND.
    constexpr std::uint32_t kPen = 0x3366CC;
    for (const int width : {2, 3, 5, 16, 17}) {
        // Both routes must give the same pixels: a single polyline call, and separate lineTo calls
        // that the Dc gathers.
        for (const bool chain : {false, true}) {
            std::mt19937 random(static_cast<unsigned>(width));
            QImage image(64, 64, QImage::Format_RGB32);
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
                }
            }
            // Taken before the Dc paints, because the expected value of each pixel depends on what
            // was there.
            const QImage original = image.copy();
            {
                RasterDc dc(image);
                dc.intersectClipRect(clip);
                dc.setRasterOp(RasterOp::MaskPen);
                dc.selectPen({PenStyle::Solid, width, Rgb{0x33, 0x66, 0xCC}});
                if (chain) {
                    dc.moveTo(points.front());
                    for (std::size_t i = 1; i < points.size(); ++i) {
                        dc.lineTo(points[i]);
                    }
                    dc.moveTo({0, 0}); // paints what was gathered
                    // Lies wholly outside the 64 by 64 surface, so it adds another figure after
                    // the chain without changing a pixel.
                    dc.rectangle({70, 70, 80, 80});
                } else {
                    dc.polyline(points);
                }
            }
            // Limited to the same clip as the Dc. The loop also asks about pixels outside the
            // clip, where the mask must answer false so that the old colour is expected.
            PixelMask covered(clip);
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                fillWideLine(points[i], points[i + 1], width, clip, covered);
            }
            int painted = 0;
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const std::uint32_t before = rgb(original, x, y);
                    const std::uint32_t expected = covered.test(x, y) ? before & kPen : before;
                    painted += covered.test(x, y) ? 1 : 0;
                    ASSERT_EQ(rgb(image, x, y), expected)
                        << "width " << width << (chain ? " chain" : " polyline") << " at " << x << "," << y;
                }
            }
            // Shows that the mask is not nearly empty; otherwise the comparison could pass with
            // hardly a line drawn.
            EXPECT_GT(painted, 100) << width;
        }
    }
}

TEST(RasterDcFigures, LinesLeaveOutTheirLastPoint) {
    const QImage image = drawn([](Dc& dc) {
        dc.moveTo({5, 5});
        // Paints x from 5 to 14, ten pixels for a distance of ten. The pixel at 15 is left for a
        // line that goes on from there.
        dc.lineTo({15, 5});
        dc.moveTo({5, 10});
        dc.lineTo({5, 20});
        dc.moveTo({20, 20});
        dc.lineTo({20, 20}); // nothing at all
    });
    EXPECT_EQ(rgb(image, 5, 5), 0u);
    EXPECT_EQ(rgb(image, 14, 5), 0u);
    EXPECT_EQ(rgb(image, 15, 5), kGrey);
    EXPECT_EQ(rgb(image, 5, 19), 0u);
    EXPECT_EQ(rgb(image, 5, 20), kGrey);
    EXPECT_EQ(rgb(image, 20, 20), kGrey);
}

TEST(RasterDcFigures, DashesAndDotsExistOnlyOnePixelWideWithTheirGapsInTheBackground) {
    // The runs start with black and are measured from the start of the line. Dash (18 + 6), dash
    // dot (9 + 6 + 3 + 6) and dash dot dot (9 + 3 + 3 + 3 + 3 + 3) each repeat after 24 pixels;
    // the closing 9 of the last two is the first dash of the next round.
    struct Case {
        const char* name;
        PenStyle style;
        int width;
        BackgroundMode mode;
        std::vector<int> blackRuns; // alternating black and gap run lengths from x = 0
        // White where the gaps are painted in the background colour, the grey of the surface where
        // they are left alone. The solid case has a single black run, so its value is not used.
        std::uint32_t gap;
    };
    const std::vector<Case> cases = {
        {"dash, opaque", PenStyle::Dash, 1, BackgroundMode::Opaque, {18, 6, 18, 6}, 0xFFFFFF},
        {"dash, transparent", PenStyle::Dash, 1, BackgroundMode::Transparent, {18, 6, 18, 6}, kGrey},
        {"dot", PenStyle::Dot, 1, BackgroundMode::Opaque, {3, 3, 3, 3}, 0xFFFFFF},
        {"dash dot", PenStyle::DashDot, 1, BackgroundMode::Opaque, {9, 6, 3, 6, 9}, 0xFFFFFF},
        {"dash dot dot", PenStyle::DashDotDot, 1, BackgroundMode::Opaque, {9, 3, 3, 3, 3, 3, 9}, 0xFFFFFF},
        {"dash two pixels wide draws solid", PenStyle::Dash, 2, BackgroundMode::Opaque, {60}, 0},
    };
    for (const Case& c : cases) {
        const QImage image = drawn([&](Dc& dc) {
            dc.setBackgroundMode(c.mode);
            dc.selectPen({c.style, c.width, kBlack});
            dc.moveTo({0, 10});
            dc.lineTo({60, 10});
        });
        // Carries on across the runs, so each run starts where the one before it ended.
        int x = 0;
        for (std::size_t run = 0; run < c.blackRuns.size(); ++run) {
            for (int i = 0; i < c.blackRuns[run]; ++i, ++x) {
                EXPECT_EQ(rgb(image, x, 10), run % 2 == 0 ? 0u : c.gap) << c.name << " x " << x;
            }
        }
    }
}

// A repaint of part of the surface (after a move and Undo, a scroll, an uncovered strip) must
// give the pixels a whole repaint gives there: the dash pattern runs along the figure from its
// own start, wherever the repainted area lies.
TEST(RasterDcFigures, APartialRepaintOfADashedFigureGivesThePixelsOfAWholeOne) {
    struct Figure {
        const char* name;
        Draw draw;
    };
    const std::vector<Figure> figures = {
        {"rectangle",
         [](Dc& dc) {
             dc.rectangle({5, 7, 90, 70});
         }},
        {"rounded rectangle",
         [](Dc& dc) {
             dc.roundRect({5, 7, 90, 70}, {30, 24});
         }},
        {"ellipse",
         [](Dc& dc) {
             dc.ellipse({5, 7, 90, 70});
         }},
        {"circle",
         [](Dc& dc) {
             dc.ellipse({10, 2, 82, 74});
         }},
        {"arc",
         [](Dc& dc) {
             dc.arc({5, 7, 90, 70}, {90, 20}, {10, 70});
         }},
        {"pie",
         [](Dc& dc) {
             dc.pie({5, 7, 90, 70}, {90, 20}, {10, 70});
         }},
        {"chord",
         [](Dc& dc) {
             dc.chord({5, 7, 90, 70}, {90, 60}, {10, 10});
         }},
        {"polygon",
         [](Dc& dc) {
             const Point points[] = {{4, 4}, {88, 12}, {60, 70}, {30, 40}, {8, 66}};
             // Closes itself from {8, 66} back to {4, 4}, an edge that the polyline through the
             // same points does not have.
             dc.polygon(points);
         }},
        {"polyline",
         [](Dc& dc) {
             const Point points[] = {{4, 4}, {88, 12}, {60, 70}, {30, 40}, {8, 66}};
             dc.polyline(points);
         }},
        {"line chain",
         [](Dc& dc) {
             dc.moveTo({3, 70});
             dc.lineTo({50, 3});
             dc.lineTo({92, 60});
             dc.lineTo({20, 50});
         }},
    };
    const PenStyle styles[] = {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot};
    // Each area cuts the figures differently. The hole can cut off both ends of an edge, and the L
    // is a region of more than one rectangle, so a figure may leave it and come back.
    const std::vector<QRegion> areas = {
        QRegion(0, 0, 96, 30),                          // the top part
        QRegion(40, 0, 56, 80),                         // the right part
        QRegion(20, 20, 30, 25),                        // a hole in the middle
        QRegion(0, 50, 96, 30) + QRegion(70, 0, 26, 80) // an L around a moved object
    };
    constexpr int kWidth = 96;
    constexpr int kHeight = 80;
    for (const Figure& figure : figures) {
        for (const PenStyle style : styles) {
            // With no area the whole surface is painted, which gives the reference. The limit is
            // set before the figure is drawn, on a fresh surface each time, so nothing is left
            // over from another area.
            const auto paint = [&](std::optional<QRegion> area) {
                QImage image = greySurface(kWidth, kHeight);
                RasterDc dc(image);
                dc.setClipLimit(std::move(area));
                // One pixel wide, because a wider dashed pen draws solid and there would be no
                // pattern to compare.
                dc.selectPen({style, 1, kBlack});
                // Red sets the interior apart from black dashes and white gaps, so a pattern that
                // has shifted or an outline that is missing cannot pass for the fill.
                dc.selectBrush(Brush::solid(kRed));
                figure.draw(dc);
                return image;
            };
            const QImage whole = paint(std::nullopt);
            for (std::size_t a = 0; a < areas.size(); ++a) {
                const QImage part = paint(areas[a]);
                int wrong = 0;
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) {
                        // Inside the area the pixel must match the whole repaint; outside it the
                        // surface must be untouched.
                        const std::uint32_t expected =
                            areas[a].contains(QPoint(x, y)) ? rgb(whole, x, y) : kGrey;
                        wrong += rgb(part, x, y) != expected ? 1 : 0;
                    }
                }
                EXPECT_EQ(wrong, 0) << figure.name << ", style " << static_cast<int>(style) << ", area " << a
                                    << picture(whole) << picture(part);
            }
        }
    }
}

// Along a large circle the dashes keep their length: each dash spans 18 steps as a straight
// one-pixel line counts them (the larger of its horizontal and vertical extent), give or take
// where a step of the curve rounds, wherever on the curve it lies.
TEST(RasterDcFigures, DashesAlongACurveKeepTheirLength) {
    const QImage image = drawn(
        [](Dc& dc) {
            dc.selectPen({PenStyle::Dash, 1, kBlack}); // the gaps in white
            // Keeps the interior grey. A white fill could not be told from the white gaps when the
            // outline is collected below.
            dc.selectBrush(Brush::hollow());
            dc.ellipse({4, 4, 156, 156});
        },
        160);
    // The outline's pixels (black dashes, white gaps) in the order of their angle about the
    // centre, counterclockwise from the rightmost point, where the pattern starts.
    struct Pixel {
        double angle;
        int x, y;
        bool on;
    };
    std::vector<Pixel> ring;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            const std::uint32_t p = rgb(image, x, y);
            if (p == 0 || p == 0xFFFFFF) {
                // The box covers pixels 4 to 155, so its centre is (4 + 155) / 2 = 79.5. The row
                // is subtracted from the centre and not the other way round because rows count
                // downwards; this makes angles grow counterclockwise.
                const double angle = std::atan2(79.5 - y, x - 79.5);
                // atan2 gives negative angles below the centre line. Adding a full turn moves them
                // to the end, so a pixel just under the rightmost point, at -0.01, sorts last at
                // about 6.27 and not before the start of the pattern.
                ring.push_back({angle < 0 ? angle + 2 * std::numbers::pi : angle, x, y, p == 0});
            }
        }
    }
    std::sort(ring.begin(), ring.end(), [](const Pixel& l, const Pixel& r) { return l.angle < r.angle; });
    // The span of each dash; the last one, cut short where the pattern meets its start again,
    // is left out.
    std::vector<int> dashes;
    // Both point into ring, which is not changed any more. First is null while no dash is open.
    const Pixel* first = nullptr;
    const Pixel* last = nullptr;
    for (const Pixel& p : ring) {
        if (p.on) {
            first = first ? first : &p;
            last = &p;
        } else if (first) {
            // A gap pixel closes the open dash. The 1 counts both end pixels: a steep dash from
            // row 60 to row 77 spans 17 + 1 = 18. A dash still open after the last pixel is never
            // added.
            dashes.push_back(std::max(std::abs(last->x - first->x), std::abs(last->y - first->y)) + 1);
            first = nullptr;
        }
    }
    // A radius of about 76 gives some 8 × 76 × 0.707 = 430 steps, or about 18 rounds of 24, so ten
    // or fewer dashes means that the ring was not read properly.
    ASSERT_GT(dashes.size(), 10u);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        // Where a dash passes a 45 degree point its longer direction changes, and the larger
        // extent comes out a little below the number of steps; hence the margin of 2.
        EXPECT_NEAR(dashes[i], 18, 2) << "dash " << i;
    }
}

// Wide lines are painted together, but still before whatever is drawn after them and within the
// clipping they were drawn with.
TEST(RasterDcFigures, WideLinesKeepTheirPlaceAmongTheOtherVerbs) {
    struct Case {
        const char* name;
        Draw after;
        std::uint32_t atCentre; // pixel (30, 30), on both lines
    };
    const std::vector<Case> cases = {
        {"a rectangle drawn over them",
         [](Dc& dc) {
             dc.fillRect({20, 20, 40, 40}, kWhiteBrush);
         },
         0xFFFFFF},
        {"a clip set after them",
         [](Dc& dc) {
             // Shuts out both probes, so lines painted under this later clip would leave them
             // grey.
             dc.intersectClipRect({0, 0, 5, 5});
         },
         0},
        {"a pen changed after them",
         [](Dc& dc) {
             // If the gathered lines were painted with the pen selected last, both probes would be
             // red.
             dc.selectPen({PenStyle::Solid, 9, kRed});
         },
         0},
        {"an inverting line over them",
         [](Dc& dc) {
             // Black inverted is white, but only if the black lines are already on the surface
             // when this one is drawn.
             dc.setRasterOp(RasterOp::Not);
             dc.moveTo({30, 0});
             dc.lineTo({30, 60});
         },
         0xFFFFFF},
    };
    for (const Case& c : cases) {
        const QImage image = drawn([&](Dc& dc) {
            dc.selectPen({PenStyle::Solid, 9, kBlack});
            dc.moveTo({0, 30});
            dc.lineTo({60, 30});
            dc.lineTo({30, 0});
            dc.lineTo({30, 60});
            c.after(dc);
        });
        EXPECT_EQ(rgb(image, 30, 30), c.atCentre) << c.name << picture(image);
        // Only the first line passes here, and nothing drawn afterwards reaches it: the rectangle
        // starts at column 20 and the inverting line, 9 wide about column 30, at 26.
        EXPECT_EQ(rgb(image, 10, 30), 0u) << c.name << picture(image);
    }
}

TEST(RasterDcFigures, HatchLinesLieOnAnEightPixelGridFromTheBrushOrigin) {
    // Offsets from the origin that a line of each hatch passes through.
    struct Case {
        Hatch hatch;
        bool (*onLine)(int u, int v);
    };
    // Rows count downwards, so u - v stays constant along a line that falls to the right, and u +
    // v along one that rises to the right.
    const Case cases[] = {
        {Hatch::Horizontal, [](int, int v) { return mod8(v) == 0; }},
        {Hatch::Vertical, [](int u, int) { return mod8(u) == 0; }},
        {Hatch::ForwardDiagonal, [](int u, int v) { return mod8(u - v) == 0; }},
        {Hatch::BackDiagonal, [](int u, int v) { return mod8(u + v) == 0; }},
        {Hatch::Cross, [](int u, int v) { return mod8(u) == 0 || mod8(v) == 0; }},
        {Hatch::DiagonalCross, [](int u, int v) { return mod8(u - v) == 0 || mod8(u + v) == 0; }},
    };
    // The far origins are 3, 5 modulo 8 too; the offsets to them do not fit in an int.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const Point origin{3, 5};
    for (const Case& c : cases) {
        struct Setting {
            BackgroundMode mode;
            Point origin;
        };
        // The smallest int is a multiple of 8, so adding 3 and 5 keeps those remainders. The
        // largest leaves 7, and 7 - 4 = 3 and 7 - 2 = 5. All these origins must therefore give the
        // same pattern.
        for (const Setting setting : {Setting{BackgroundMode::Opaque, origin},
                                      {BackgroundMode::Transparent, origin},
                                      {BackgroundMode::Opaque, {kMin + 3, kMin + 5}},
                                      {BackgroundMode::Opaque, {kMax - 4, kMax - 2}}}) {
            const BackgroundMode mode = setting.mode;
            const QImage image = drawn([&](Dc& dc) {
                dc.setBackgroundMode(mode);
                dc.setBrushOrigin(setting.origin);
                dc.selectPen(Pen::null());
                dc.selectBrush(Brush::hatched(c.hatch, kRed));
                // A null pen leaves out the last row and column, so a box up to 41 fills exactly
                // the 0 to 39 that the loop reads.
                dc.rectangle({0, 0, 41, 41});
            });
            const std::uint32_t gap = mode == BackgroundMode::Opaque ? 0xFFFFFF : kGrey;
            int wrong = 0;
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    // Uses the near origin {3, 5} for every setting, not the origin given to the
                    // Dc. The pattern depends only on the remainders, and the subtraction stays
                    // small enough for an int.
                    wrong += rgb(image, x, y) != (c.onLine(x - origin.x, y - origin.y) ? 0xFF0000u : gap);
                }
            }
            EXPECT_EQ(wrong, 0) << "hatch " << static_cast<int>(c.hatch) << " mode " << static_cast<int>(mode)
                                << picture(image);
        }
    }
}

TEST(RasterDcFigures, HatchGrowsWithTheResolutionToKeepItsLook) {
    QImage image = greySurface(64, 64);
    RasterDc dc(image, {300, 300}); // round(300 / 96) = 3: lines 3 pixels thick, 24 apart
    dc.selectPen(Pen::null());
    dc.selectBrush(Brush::hatched(Hatch::Horizontal, kRed));
    // Two columns wide because the null pen drops the last one: column 0 and rows 0 to 59 are
    // filled.
    dc.rectangle({0, 0, 2, 61});
    for (int y = 0; y < 60; ++y) {
        // Rows 0 to 2 are red, 3 to 23 white, and row 24 starts the next line.
        EXPECT_EQ(rgb(image, 0, y), y % 24 < 3 ? 0xFF0000u : 0xFFFFFFu) << "row " << y;
    }
}

TEST(RasterDcFigures, ArcsRunCounterclockwiseFromStartToEndRadial) {
    // Quadrants of a circle about (20, 20): north-east, north-west, south-west, south-east.
    const auto quadrants = [](const QImage& image) {
        std::array<bool, 4> hit{};
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 41; ++x) {
                // Pixels less than 3 from either axis are ignored: an arc that ends on an axis may
                // round a pixel or two into the next quadrant.
                if (rgb(image, x, y) == kGrey || std::abs(x - 20) < 3 || std::abs(y - 20) < 3) {
                    continue;
                }
                hit[x > 20 ? (y < 20 ? 0 : 3) : (y < 20 ? 1 : 2)] = true;
            }
        }
        return hit;
    };
    const Rect circle{0, 0, 41, 41};
    // Both points lie outside the circle; a radial counts by its direction from the centre, not by
    // its length.
    const Point east{45, 20};
    const Point north{20, -5};
    using Q = std::array<bool, 4>;
    EXPECT_EQ(quadrants(drawn([&](Dc& dc) { dc.arc(circle, east, north); })), (Q{true, false, false, false}));
    // The same two radials in the other order give the remaining three quarters.
    EXPECT_EQ(quadrants(drawn([&](Dc& dc) { dc.arc(circle, north, east); })), (Q{false, true, true, true}));
    // Another point in the same direction as east. Radials that coincide give the full circle,
    // even though the points differ.
    EXPECT_EQ(quadrants(drawn([&](Dc& dc) { dc.arc(circle, east, {60, 20}); })), (Q{true, true, true, true}));

    const auto filledAt = [&](const Draw& draw, int x, int y) {
        const QImage image = drawn([&](Dc& dc) {
            dc.selectBrush(Brush::solid(kRed));
            draw(dc);
        });
        return rgb(image, x, y) == 0xFF0000u;
    };
    const Draw pie = [&](Dc& dc) { dc.pie(circle, east, north); };
    // Seven right and seven up from the centre, about 9.9 away and so well within the radius of
    // 20. The point tested next is its mirror image through the centre, outside the slice.
    EXPECT_TRUE(filledAt(pie, 27, 13));
    EXPECT_FALSE(filledAt(pie, 13, 27));
    const Draw chord = [&](Dc& dc) { dc.chord(circle, east, north); };
    // The chord joins the rightmost and the topmost point of the circle, roughly where x - y = 20.
    // Here the difference is 22, on the side of the arc; at (24, 16) below it is 8.
    EXPECT_TRUE(filledAt(chord, 31, 9));
    EXPECT_FALSE(filledAt(chord, 24, 16)); // beyond the chord, towards the centre
}

} // namespace
} // namespace quillet::platform
