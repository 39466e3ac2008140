// The Dc over a QPainter: pixel probes of its figures on an image, and what reaches a vector
// device (paths, text, images) at printer resolutions.
#include "MetafileBuilder.h"
#include "RecordingPaintDevice.h"
#include "Surface.h"

#include "platform/Image.h"
#include "platform/MetafilePlayer.h"
#include "platform/PainterDc.h"
#include "platform/SpanPainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

using Draw = std::function<void(Dc&)>;

// Runs draw on a grey surface through a PainterDc told the given resolution. The Dc sits in an
// inner scope so that it is destroyed while the painter is still active: a chain of lines is held
// back to go out as one path, and may reach the painter no sooner than that.
QImage drawn(const Draw& draw, int size = 64, int ppi = 96) {
    QImage image = greySurface(size, size);
    QPainter painter(&image);
    {
        PainterDc dc(painter, {ppi, ppi});
        draw(dc);
    }
    painter.end();
    return image;
}

// The same path as drawn, but onto a device that keeps a list of what the painter sends it, so a
// test can look at paths, pens and text instead of pixels. The Dc again ends before the painter,
// or held-back lines would be absent from the list.
std::vector<PaintedItem> recorded(const Draw& draw, int ppi, int width = 2000, int height = 2000) {
    RecordingPaintDevice device(width, height, ppi);
    QPainter painter(&device);
    {
        PainterDc dc(painter, {ppi, ppi});
        draw(dc);
    }
    painter.end();
    return device.items();
}

// The page of size × size device pixels written as a PDF at ppi and rasterised by poppler at the
// same resolution, without smoothing, so each pixel is on or off as a printer puts it.
QImage printed(const Draw& draw, int size, int ppi) {
    // The directory and its files go when this returns, so the picture is loaded into memory
    // before then.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(ppi);
        // The page is size / ppi inches with no margins, so device pixel (0, 0) is the corner of
        // the page and of the rasterised picture: 384 pixels at 768 per inch make a page of half
        // an inch.
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(size / double(ppi), size / double(ppi)), QPageSize::Inch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        {
            PainterDc dc(painter, {ppi, ppi});
            draw(dc);
        }
        // Ending the painter completes the PDF, which has to be whole before pdftoppm opens it.
        painter.end();
    }
    // No extension here, because pdftoppm adds .png to the name it is given.
    const QString png = dir.filePath("page");
    const std::string command = "pdftoppm -r " + std::to_string(ppi) +
                                " -aa no -aaVector no -png -singlefile " + pdf.toStdString() + " " +
                                png.toStdString();
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "failed: " << command;
        // A null image tells the caller to stop; the failure itself is already recorded.
        return {};
    }
    return QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
}

// A region selected within the bound fixed from the clip shows only where both hold; none
// returns to the bound; an offset moves the region, not the bound.
TEST(PainterDc, RegionsClipWithinTheFixedBound) {
    const std::vector<Rect> region = {{2, 2, 6, 6}, {20, 20, 30, 30}};
    // An empty region and no region are opposites: this one lets nothing through, while a null
    // pointer takes the region away and leaves the bound.
    const std::vector<Rect> none;
    struct Case {
        const char* name;
        Draw clip;
        std::vector<std::pair<Point, bool>> probes; // pixel, painted
    };
    const std::vector<Case> cases = {
        {"region within the bound",
         [&](Dc& dc) { dc.selectClipRegion(&region); },
         {{{3, 3}, true}, {{8, 8}, false}, {{25, 25}, false}}},
        {"no region: the bound",
         [&](Dc& dc) {
             dc.selectClipRegion(&region);
             dc.selectClipRegion(nullptr);
         },
         {{{3, 3}, true}, {{8, 8}, true}, {{25, 25}, false}}},
        {"an empty region hides all", [&](Dc& dc) { dc.selectClipRegion(&none); }, {{{3, 3}, false}}},
        {"offset moves the region",
         [&](Dc& dc) {
             dc.selectClipRegion(&region);
             // The first rectangle moves from 2..6 to 6..10 both ways, so (3, 3) drops out and (7,
             // 7) comes in.
             dc.offsetClip({4, 4});
         },
         {{{3, 3}, false}, {{7, 7}, true}, {{11, 11}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn([&](Dc& dc) {
            // The order matters: the clip in force when the bound is fixed becomes the limit, here
            // the first 10 × 10 pixels, and the case's regions are selected after it. The fill
            // then covers the whole surface, so what shows is the clip alone.
            dc.intersectClipRect({0, 0, 10, 10});
            dc.fixClipBound();
            c.clip(dc);
            dc.fillRect({0, 0, 64, 64}, Brush::solid(kWhite));
        });
        for (const auto& [p, painted] : c.probes) {
            EXPECT_EQ(rgb(image, p.x, p.y), painted ? 0xFFFFFFu : kGrey) << p.x << "," << p.y;
        }
    }
}

TEST(PainterDc, FiguresCoverTheBoxesTheRasterDcCovers) {
    struct Case {
        const char* name;
        Pen pen;
        Draw draw;
        Extent expected;
    };
    // Right and bottom are exclusive, so the box holds columns 10 to 19 and rows 10 to 29. A
    // centred pen 5 wide follows the edge pixels and reaches 2 beyond them, to 8..21 and 8..31,
    // hence the extent 8, 8, 22, 32. Without a pen the last column and row stay bare, giving 19
    // and 29.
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
        {"inside-frame rectangle 5 wide",
         {PenStyle::InsideFrame, 5, kBlack},
         [&](Dc& dc) { dc.rectangle(box); },
         {10, 10, 20, 30}},
        {"inside-frame ellipse 5 wide",
         {PenStyle::InsideFrame, 5, kBlack},
         [&](Dc& dc) { dc.ellipse(box); },
         {10, 10, 20, 30}},
        {"centred solid rectangle 5 wide",
         {PenStyle::Solid, 5, kBlack},
         [&](Dc& dc) { dc.rectangle(box); },
         {8, 8, 22, 32}},
        {"null pen rectangle", Pen::null(), [&](Dc& dc) { dc.rectangle(box); }, {10, 10, 19, 29}},
        {"polygon through pixels",
         Pen{},
         [&](Dc& dc) {
             // A polygon's points are pixels it passes through, not the edges of a box: the corner
             // at (30, 20) is painted, so the exclusive extent ends at 31 and 21.
             const Point points[] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
             dc.polygon(points);
         },
         {10, 10, 31, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = drawn([&](Dc& dc) {
            dc.selectPen(c.pen);
            c.draw(dc);
        });
        EXPECT_EQ(paintedExtent(image), c.expected) << picture(image);
    }
}

TEST(PainterDc, InsideFramePenKeepsItsWidthInsideTheBox) {
    const QImage image = drawn([](Dc& dc) {
        dc.selectPen({PenStyle::InsideFrame, 4, kBlack});
        dc.selectBrush(Brush::solid(kWhite));
        dc.rectangle({10, 10, 40, 40});
    });
    // Along row 25 the pen takes columns 10 to 13 and the brush starts at 14. On the right the
    // last pen column is 39, since the box's 40 is exclusive, and the surface shows on both sides
    // of the frame.
    for (int x = 10; x < 14; ++x) {
        EXPECT_EQ(rgb(image, x, 25), 0u) << x;
    }
    EXPECT_EQ(rgb(image, 14, 25), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 9, 25), kGrey);
    EXPECT_EQ(rgb(image, 39, 25), 0u);
    EXPECT_EQ(rgb(image, 40, 25), kGrey);
}

// The rows of column x where a horizontal hatch line starts.
std::vector<int> hatchRows(const QImage& image, int x) {
    std::vector<int> rows;
    // A start is a black pixel below one that isn't black, so a thick line counts once. Row 0 has
    // no row above it, and a line that begins there is left out.
    for (int y = 1; y < image.height(); ++y) {
        if (rgb(image, x, y) == 0 && rgb(image, x, y - 1) != 0) {
            rows.push_back(y);
        }
    }
    return rows;
}

TEST(PainterDc, HatchLinesLieATwelfthOfAnInchApartAtAnyResolution) {
    for (const int ppi : {96, 300, 600}) {
        SCOPED_TRACE(ppi);
        // One inch of pixels holds 12 periods, of 8, 25 or 50 pixels at the three resolutions. A
        // line at the very top isn't counted by hatchRows, so the test asks for at least 10 starts
        // and not 12.
        const int size = ppi; // one inch
        const QImage image = drawn(
            [&](Dc& dc) {
                dc.selectPen(Pen::null());
                dc.setBackgroundColour(kWhite);
                dc.selectBrush(Brush::hatched(Hatch::Horizontal, kBlack));
                // With a null pen a rectangle stops one pixel short of its right and bottom, so
                // the extra 1 fills the image to its edge.
                dc.rectangle({0, 0, size + 1, size + 1});
            },
            size, ppi);
        const std::vector<int> rows = hatchRows(image, size / 2);
        ASSERT_GE(rows.size(), 10u);
        // The mean over all the gaps, which evens out lines rounded to whole pixels.
        const double period = (rows.back() - rows.front()) / static_cast<double>(rows.size() - 1);
        EXPECT_NEAR(period, ppi / 12.0, 0.5);
        // Lines as thick as one screen pixel is on paper.
        int thick = 0;
        // Counts down one line from its first row; further starts lie below it, so the loop meets
        // a gap before the image ends.
        for (int y = rows[1]; rgb(image, size / 2, y) == 0; ++y) {
            ++thick;
        }
        EXPECT_NEAR(thick, ppi / 96.0, 1.0);
    }
}

TEST(PainterDc, HatchAtScreenResolutionMatchesTheScreenPattern) {
    for (const Hatch hatch : {Hatch::Horizontal, Hatch::Vertical, Hatch::ForwardDiagonal, Hatch::BackDiagonal,
                              Hatch::Cross, Hatch::DiagonalCross}) {
        SCOPED_TRACE(static_cast<int>(hatch));
        // Different in x and y and no multiple of the 8-pixel period, so an origin that is ignored
        // or has its coordinates swapped shifts the pattern and shows up as wrong pixels.
        const Point origin{3, 5};
        const QImage image = drawn([&](Dc& dc) {
            dc.selectPen(Pen::null());
            dc.setBackgroundColour(kWhite);
            dc.setBrushOrigin(origin);
            dc.selectBrush(Brush::hatched(hatch, kBlack));
            dc.rectangle({0, 0, 41, 41});
        });
        int wrong = 0;
        // 32 pixels each way are four whole periods, kept clear of the figure's edges at 0 and 40.
        for (int y = 4; y < 36; ++y) {
            for (int x = 4; x < 36; ++x) {
                // Mid-grey divides line from gap, so a smoothed pixel counts as whichever it is
                // nearer to.
                const bool line = qGray(image.pixel(x, y)) < 128;
                wrong += line != onHatchLine(hatch, x, y, origin, 1);
            }
        }
        EXPECT_EQ(wrong, 0) << picture(image);
    }
}

// Where a hatch line must show (1), must not (0) or may (-1, along its smoothed edges) at device
// pixel (x, y), for lines scale pixels thick and 8 · scale apart from origin; diagonals run
// through the pixel centres of the screen pattern scaled up, as thick across as the others.
int hatchPixel(Hatch hatch, int x, int y, Point origin, int scale) {
    const int period = 8 * scale;
    const auto across = [&](int t) { // distance of a diagonal family's nearest line, in pixels
        // The remainder of a negative number is negative in C++, so the period is added and the
        // remainder taken again. With a period of 64, t = -10 gives 54, which is 10 from the next
        // line; dividing by the root of 2 turns that step along a row into the distance straight
        // across the line, about 7.1.
        const int m = ((t % period) + period) % period;
        return std::min(m, period - m) / std::sqrt(2.0);
    };
    const double forward = across((x - origin.x) - (y - origin.y));
    const double backward = across((x - origin.x) + (y - origin.y));
    // Half the thickness with a pixel of doubt on either side: at scale 8 a distance under 3 is on
    // the line, one over 5 is in the gap, and what lies between is left undecided.
    const auto diagonal = [&](double d) { return d < scale / 2.0 - 1 ? 1 : d > scale / 2.0 + 1 ? 0 : -1; };
    switch (hatch) {
    case Hatch::ForwardDiagonal:
        return diagonal(forward);
    case Hatch::BackDiagonal:
        return diagonal(backward);
    case Hatch::DiagonalCross:
        // The nearer of the two families decides, since a pixel on either one is black.
        return diagonal(std::min(forward, backward));
    default:
        // Upright and level lines have edges along the pixel grid, so they are checked exactly and
        // give no undecided pixels.
        return onHatchLine(hatch, x, y, origin, scale) ? 1 : 0;
    }
}

// Hatches in a PDF, on paper at 768 pixels per inch: lines a twelfth of an inch apart and a 96th
// of an inch thick from the brush origin, as on the screen. The figure's outline is drawn over
// its hatch.
TEST(PainterDc, HatchesInAPdfLieWhereTheScreenPutsThem) {
    constexpr int kPpi = 768;
    constexpr int kScale = kPpi / 96;
    for (const Hatch hatch : {Hatch::Horizontal, Hatch::Vertical, Hatch::ForwardDiagonal, Hatch::BackDiagonal,
                              Hatch::Cross, Hatch::DiagonalCross}) {
        SCOPED_TRACE(static_cast<int>(hatch));
        const Point origin{3 * kScale, 5 * kScale};
        const int box = 41 * kScale;
        const QImage image = printed(
            [&](Dc& dc) {
                // The outline is red so that it can be told from the black hatch it covers.
                dc.selectPen({PenStyle::Solid, 0, Rgb{255, 0, 0}});
                dc.setBackgroundColour(kWhite);
                dc.setBrushOrigin(origin);
                dc.selectBrush(Brush::hatched(hatch, kBlack));
                dc.rectangle({0, 0, box, box});
            },
            48 * kScale, kPpi);
        ASSERT_FALSE(image.isNull());
        // The mask drops the alpha byte, leaving the plain colour to compare.
        EXPECT_EQ(image.pixel(0, 20 * kScale) & 0xFFFFFF, 0xFF0000u) << "the outline";
        int wrong = 0;
        for (int y = 4 * kScale; y < 36 * kScale; ++y) {
            for (int x = 4 * kScale; x < 36 * kScale; ++x) {
                const int expected = hatchPixel(hatch, x, y, origin, kScale);
                // Undecided pixels are passed over; the others must be dark exactly where a line
                // is expected.
                wrong += expected >= 0 && (qGray(image.pixel(x, y)) < 128) != (expected == 1);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PainterDc, HatchGapsTakeTheBackgroundOnlyInOpaqueMode) {
    for (const auto mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
        const QImage image = drawn([&](Dc& dc) {
            dc.selectPen(Pen::null());
            dc.setBackgroundMode(mode);
            dc.setBackgroundColour(kWhite);
            dc.selectBrush(Brush::hatched(Hatch::Horizontal, kBlack));
            dc.rectangle({0, 0, 33, 33});
        });
        // The lines lie on rows 0, 8, 16 and so on, so row 3 is in a gap and row 8, probed next,
        // is on a line in both modes.
        EXPECT_EQ(rgb(image, 10, 3), mode == BackgroundMode::Opaque ? 0xFFFFFFu : kGrey);
        EXPECT_EQ(rgb(image, 10, 8), 0u);
    }
}

TEST(PainterDc, DashesAreAsLongOnTheDeviceAsOnTheScreen) {
    // At 192 pixels per inch the screen's 18-pixel dash and 6-pixel gap are 36 and 12 pixels; the
    // pattern runs on across the join of a chain of lines.
    const auto items = recorded(
        [](Dc& dc) {
            dc.selectPen({PenStyle::Dash, 1, kBlack});
            dc.setBackgroundMode(BackgroundMode::Transparent);
            dc.moveTo({0, 10});
            dc.lineTo({50, 10});
            dc.lineTo({120, 10});
        },
        192);
    // The three calls arrive as a single path of one move and two lines. Were the lines sent
    // apart, the dash pattern would start afresh at x = 50.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].pen.widthF(), 1.0);
    // Qt counts dash lengths in pen widths, so these are pixels because the pen is 1 wide.
    EXPECT_EQ(items[0].pen.dashPattern(), (QList<qreal>{36, 12}));
    EXPECT_EQ(items[0].path.elementCount(), 3);
}

TEST(PainterDc, OpaqueDashGapsTakeTheBackgroundColour) {
    const QImage image = drawn([](Dc& dc) {
        dc.selectPen({PenStyle::Dash, 1, kBlack});
        dc.setBackgroundColour(kWhite);
        dc.moveTo({0, 10});
        dc.lineTo({60, 10});
    });
    // The first dash covers pixels 0 to 17 and the gap 18 to 23, after which the next dash begins:
    // 5 and 30 fall on dashes and 20 in the gap.
    EXPECT_EQ(rgb(image, 5, 10), 0u);
    EXPECT_EQ(rgb(image, 20, 10), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 30, 10), 0u);
}

TEST(PainterDc, ArcsRunCounterclockwiseFromTheStartRadial) {
    // From the right (3 o'clock) to the top: the upper right quarter only.
    const QImage image = drawn([](Dc& dc) { dc.arc({10, 10, 51, 51}, {60, 30}, {30, 0}); });
    const Extent e = paintedExtent(image);
    // The centre is near (30, 30), and the limits here allow a pixel or so around it. Run the
    // other way, the arc would cover the other three quarters and reach the left and bottom of the
    // box.
    EXPECT_GE(e.left, 29);
    EXPECT_LE(e.bottom, 32);
    EXPECT_EQ(e.top, 10);
    EXPECT_EQ(e.right, 51);
}

TEST(PainterDc, RasterOperationsMixWithAnImage) {
    QImage image = greySurface(32, 32);
    // Starting from white makes the results plain: XOR with white turns white to black, and a
    // second time turns it back.
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        PainterDc dc(painter, {96, 96});
        dc.selectPen(Pen::null());
        dc.selectBrush(Brush::solid(kWhite));
        dc.setRasterOp(RasterOp::XorPen);
        dc.rectangle({0, 0, 11, 11});
        // Overlaps the first rectangle in pixels 5 to 9 both ways. (7, 7) is mixed twice and is
        // white again, while (2, 2) and (12, 12) are mixed once and are black.
        dc.rectangle({5, 5, 16, 16});
        dc.invertRect({20, 20, 25, 25});
    }
    painter.end();
    EXPECT_EQ(rgb(image, 2, 2), 0u);
    EXPECT_EQ(rgb(image, 7, 7), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 12, 12), 0u);
    EXPECT_EQ(rgb(image, 22, 22), 0u);
}

TEST(PainterDc, TheCallersTransformPlacesTheWholeOutput) {
    QImage image = greySurface(64, 64);
    QPainter painter(&image);
    // Set after the translation, so a point is doubled first and then moved by (10, 20). The
    // figure is 10 × 5 without a pen, which becomes 20 × 10 and ends at (30, 30). The Dc has to
    // add to this transform and not replace it.
    painter.translate(10, 20);
    painter.scale(2, 2);
    {
        PainterDc dc(painter, {96, 96});
        dc.selectPen(Pen::null());
        dc.selectBrush(Brush::solid(kBlack));
        dc.rectangle({0, 0, 11, 6});
    }
    painter.end();
    EXPECT_EQ(paintedExtent(image), (Extent{10, 20, 30, 30})) << picture(image);
}

TEST(PainterDc, ClipRectanglesFollowSaveAndRestore) {
    const QImage image = drawn([](Dc& dc) {
        dc.selectPen(Pen::null());
        dc.selectBrush(Brush::solid(kBlack));
        const int level = dc.saveState();
        dc.intersectClipRect({0, 0, 10, 10});
        // Cuts a corner out of the clip set just before, leaving an L: (2, 2) is in the hole, (7,
        // 7) in what remains and (12, 12) outside both.
        dc.excludeClipRect({0, 0, 5, 5});
        dc.rectangle({0, 0, 41, 41});
        dc.restoreState(level);
        // Lies wholly outside the earlier clip, so it shows only if restoring the level took that
        // clip away.
        dc.rectangle({30, 30, 41, 41});
    });
    EXPECT_EQ(rgb(image, 2, 2), kGrey);
    EXPECT_EQ(rgb(image, 7, 7), 0u);
    EXPECT_EQ(rgb(image, 12, 12), kGrey);
    EXPECT_EQ(rgb(image, 35, 35), 0u);
}

TEST(PainterDc, FiguresReachAVectorDeviceAsPaths) {
    const auto items = recorded(
        [](Dc& dc) {
            dc.selectPen({PenStyle::Solid, 0, kBlack});
            dc.selectBrush(Brush::solid(Rgb{255, 0, 0}));
            dc.rectangle({600, 600, 1201, 901});
            dc.ellipse({0, 0, 301, 301});
        },
        600);
    std::vector<const PaintedItem*> paths;
    for (const PaintedItem& item : items) {
        ASSERT_EQ(item.kind, PaintedItem::Kind::Path);
        paths.push_back(&item);
    }
    ASSERT_EQ(paths.size(), 4u); // each figure's interior, then its outline
    EXPECT_EQ(paths[0]->brush.color(), QColor(255, 0, 0));
    EXPECT_EQ(paths[1]->pen.widthF(), 1.0);
    // The outline runs through the centres of the edge pixels: from 600.5 to 1200.5, because 1201
    // is exclusive and 1200 is the last column. That makes it 600 wide, and 300 high in the same
    // way.
    EXPECT_EQ(paths[1]->path.boundingRect(), QRectF(600.5, 600.5, 600, 300));
    EXPECT_EQ(paths[3]->path.boundingRect(), QRectF(0.5, 0.5, 300, 300));
}

TEST(PainterDc, HatchesReachAVectorDeviceAsLinesATwelfthOfAnInchApart) {
    const auto items = recorded(
        [](Dc& dc) {
            dc.selectPen(Pen::null());
            dc.setBackgroundMode(BackgroundMode::Transparent);
            dc.selectBrush(Brush::hatched(Hatch::Vertical, kBlack));
            dc.rectangle({0, 0, 601, 601});
        },
        600);
    // With no pen and a transparent background neither an outline nor a fill of the gaps is sent,
    // so the hatch lines are the one item.
    ASSERT_EQ(items.size(), 1u);
    const PaintedItem& lines = items[0];
    // The lines may run past the figure, so it is the clip that gives them its shape.
    EXPECT_TRUE(lines.clipped);
    EXPECT_DOUBLE_EQ(lines.pen.widthF(), 600 / 96.0);
    std::vector<double> xs;
    for (int i = 0; i < lines.path.elementCount(); ++i) {
        const QPainterPath::Element e = lines.path.elementAt(i);
        // Each line begins with a move, so the moves give the lines' positions; those outside the
        // figure's inch are left out because the clip hides them.
        if (e.isMoveTo() && e.x >= 0 && e.x <= 600) {
            xs.push_back(e.x);
        }
    }
    ASSERT_EQ(xs.size(), 12u);
    EXPECT_DOUBLE_EQ(xs[1] - xs[0], 50.0);
}

TEST(PainterDc, TextReachesAVectorDeviceAsTextMeasuredAsDrawn) {
    Size extent;
    const auto items = recorded(
        [&](Dc& dc) {
            dc.selectFont({"Helv", 100});
            dc.setBackgroundMode(BackgroundMode::Transparent);
            dc.textOut({300, 400}, "Quillet");
            extent = dc.textExtent("Quillet");
            // Placed by the measured width, so the second item's position below ties what
            // textExtent reports to where following text goes.
            dc.textOut({300 + extent.width, 400}, "!");
        },
        600);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, PaintedItem::Kind::Text);
    EXPECT_EQ(items[0].text, "Quillet");
    EXPECT_EQ(items[0].font.family(), "Liberation Sans");
    EXPECT_EQ(items[0].at.x(), 300);
    EXPECT_GT(items[0].at.y(), 400 + 50); // the baseline lies below the top-left reference
    // The height of 100 is positive and so asks for a cell, ascent and descent together; the
    // extent may fall a little short of it but not go over.
    EXPECT_LE(extent.height, 100);        // the largest font whose cell fits
    EXPECT_GE(extent.height, 98);
    EXPECT_GT(extent.width, 250);
    EXPECT_EQ(items[1].at.x(), 300 + extent.width);
}

TEST(PainterDc, TextLargerThanFontsAreMadeIsDrawnAtItsFullSize) {
    // 3 inches at 1200 pixels per inch: beyond the size fonts are made at, so drawn scaled up.
    for (const FontQuality quality : {FontQuality::Proof, FontQuality::Draft}) {
        SCOPED_TRACE(static_cast<int>(quality));
        Size extent;
        const auto items = recorded(
            [&](Dc& dc) {
                // 3 inches × 1200 pixels. The em is smaller than the cell, hence the lower limit
                // of 2800 on the drawn size below.
                Font font{"Helv", 3600};
                font.quality = quality;
                dc.selectFont(font);
                dc.setBackgroundMode(BackgroundMode::Transparent);
                extent = dc.textExtent("Q");
                dc.textOut({0, 0}, "Q");
            },
            1200, 8000, 8000);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_LE(extent.height, 3600);
        EXPECT_GE(extent.height, 3500);
        EXPECT_GT(extent.width, 1800);
        // The font itself is made smaller and the painter's scale makes up the rest, so the
        // product of the two is the size on paper.
        EXPECT_GT(items[0].font.pixelSize() * items[0].scale, 2800); // the em of a 3600-pixel cell
        EXPECT_GT(items[0].at.y(), 2500);                            // the baseline, below the ascent
    }
}

TEST(PainterDc, ImagesReachAVectorDeviceAsImages) {
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const auto items = recorded(
        [&](Dc& dc) {
            EXPECT_TRUE(
                dc.stretchBlt({100, 200}, {400, 200}, Image(picture), {0, 0}, {4, 2}, BlitOp::SrcCopy));
            // This operation mixes the image with what is already there, which a vector device
            // can't give back. The call reports false and draws nothing, so the copy above is the
            // one item recorded.
            EXPECT_FALSE(
                dc.stretchBlt({100, 200}, {400, 200}, Image(picture), {0, 0}, {4, 2}, BlitOp::SrcAnd));
        },
        300);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, PaintedItem::Kind::Image);
    // The 4 × 2 picture is passed on with the rectangle it is to fill, a hundred times larger, and
    // the device does the stretching.
    EXPECT_EQ(items[0].target, QRectF(100, 200, 400, 200));
}

TEST(PainterDc, OperationsThatNeedThePixelsUnderneathDrawNothingOnPaper) {
    const auto items = recorded(
        [](Dc& dc) {
            dc.invertRect({0, 0, 10, 10});
            // The caller learns from the false result that nothing was drawn, whereas the result
            // of invertRect isn't checked here.
            EXPECT_FALSE(dc.patBlt({0, 0, 10, 10}, BlitOp::DstInvert));
            dc.setRasterOp(RasterOp::Nop);
            dc.rectangle({0, 0, 10, 10});
        },
        300);
    EXPECT_TRUE(items.empty());
}

TEST(PainterDc, MetafilesPlayThroughIt) {
    const std::vector<std::uint8_t> bytes =
        MetafileBuilder(1)
            .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 0, 0)).w(0))
            .add(kSelectObject, P({0}))
            .add(kRectangle, P({40, 30, 20, 10}))
            .bytes();
    const QImage image = drawn([&](Dc& dc) { EXPECT_TRUE(PlayMetafile(bytes, dc).ok()); });
    EXPECT_EQ(paintedExtent(image), (Extent{10, 20, 30, 40})) << picture(image);
    // The middle of the box is black from the brush the metafile made and selected as object 0;
    // the outline alone would leave it grey.
    EXPECT_EQ(rgb(image, 20, 30), 0u);
}

} // namespace
} // namespace quillet::platform
