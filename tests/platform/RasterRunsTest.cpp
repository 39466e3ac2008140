// The whole-row and whole-line forms of the scan conversion give exactly the pixels of the
// pixel-by-pixel rules they stand for: sector runs (of whole rows and of parts of a row cut
// once, searched from any guess) against Sector::contains, kept shape rows (worked out in
// whole numbers where that is exact) against RoundShape::row, line walks, solid runs and hatch
// runs in the span painter against one pixel at a time and against onHatchLine, a mask's clear
// runs and a span union's runs against their pixels, the outline distances estimated without
// trigonometry against the exact ones.
#include "platform/OutlinePath.h"
#include "platform/Rasteriser.h"
#include "platform/SpanPainter.h"
#include "platform/SpanUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace quillet::platform {
namespace {

// A box of 1 to size pixels each way, its corner within spread / 2 of the origin, with corners
// of up to corner pixels or, for an ellipse, of the box's size.
RoundShape RandomShape(std::mt19937& random, int size, int spread, int corner, bool ellipse) {
    // Reducing by an unsigned size keeps the arithmetic unsigned, and adding 1 keeps the box from
    // being empty: a size of 70 gives widths of 1 to 70. The size must be above 0, since it is the
    // divisor.
    const int w = 1 + static_cast<int>(random() % static_cast<unsigned>(size));
    const int h = 1 + static_cast<int>(random() % static_cast<unsigned>(size));
    // With a spread of 40 the remainder is 0 to 39, so the left edge falls at -20 to 19. Boxes on
    // both sides of zero exercise the rounding of negative coordinates as well.
    const int left = static_cast<int>(random() % static_cast<unsigned>(spread)) - spread / 2;
    const int top = static_cast<int>(random() % static_cast<unsigned>(spread)) - spread / 2;
    // The corner is drawn without regard to the box, so it can be wider or taller than it, and it
    // can be 0, which leaves square corners. It is drawn for ellipses too, so both kinds of shape
    // use up the same number of random values.
    const int cw = static_cast<int>(random() % static_cast<unsigned>(corner));
    const Size c{cw, static_cast<int>(random() % static_cast<unsigned>(corner))};
    return {{left, top, left + w, top + h}, ellipse ? Size{w, h} : c};
}

// Each round gathers the runs of one row into a bitmap and compares it with Sector::contains
// column by column, so a pixel missing from the runs fails just as one too many does.
TEST(RasterRuns, SectorRunsHoldExactlyThePixelsTheSectorContains) {
    // The C++ standard fixes the sequence mt19937 gives for a seed, and the values are reduced
    // with % rather than a library distribution, so a failing round comes up again with the same
    // numbers on every platform.
    std::mt19937 random(5);
    const auto coordinate = [&] { return static_cast<int>(random() % 61) - 30; };
    for (int i = 0; i < 3000; ++i) {
        // Halving a whole number puts the centre either on a whole coordinate or midway between
        // two: -7 gives -3.5 and 8 gives 4.0. Shapes of odd and even size have centres of both
        // kinds.
        const double cx = coordinate() / 2.0;
        const double cy = coordinate() / 2.0;
        // Equal, opposite and nearly equal radials among the random ones.
        const Point start{coordinate(), coordinate()};
        Point end{coordinate(), coordinate()};
        if (i % 7 == 0) {
            // Both radials now pass through the same point, the case where a sector could be taken
            // for nothing or for the whole turn. The runs have to decide it the same way as
            // contains.
            end = start;
        } else if (i % 11 == 0) {
            // The end lies one pixel to the right of the start, which gives a very thin sector or
            // its near-complete counterpart, depending on where the centre lies.
            end = {start.x + 1, start.y};
        }
        const Sector sector(cx, cy, start, end);
        const int x0 = coordinate();
        // The last column is inclusive and lies 5 before to 44 after the first one. Where it comes
        // before x0 the row has no columns, and no run may be reported.
        const int x1 = x0 + static_cast<int>(random() % 50) - 5;
        const int y = coordinate();
        std::vector<bool> got(static_cast<std::size_t>(std::max(0, x1 - x0 + 1)), false);
        // Starting one before x0 lets the first run begin at x0 itself. After that the value is
        // the exclusive end of the last run, so a run of 3 to 7 must be followed by one starting
        // at 8 or later; one starting at 7 should have been joined to it.
        int previousEnd = x0 - 1;
        sector.forEachRun(y, x0, x1, [&](int from, int to) {
            // A failed ASSERT returns from the lambda only, not from the test. The range checks
            // still have to come before the loop that writes to the bitmap, because they keep its
            // index within bounds.
            ASSERT_LT(from, to);
            ASSERT_GE(from, x0);
            ASSERT_LE(to, x1 + 1);
            ASSERT_GT(from, previousEnd) << "runs out of order or touching";
            previousEnd = to;
            for (int x = from; x < to; ++x) {
                got[static_cast<std::size_t>(x - x0)] = true;
            }
        });
        for (int x = x0; x <= x1; ++x) {
            // This is the actual comparison. The message carries the centre, both radial points
            // and the pixel, which is enough to rebuild the sector on its own.
            ASSERT_EQ(got[static_cast<std::size_t>(x - x0)], sector.contains(x, y))
                << "centre " << cx << "," << cy << " from " << start.x << "," << start.y << " to " << end.x
                << "," << end.y << " at " << x << "," << y;
        }
    }
}

// The same comparison as for whole rows, but through the two-step form: cut works on the row once,
// and forEachRun then answers for any part of it.
TEST(RasterRuns, SectorRunsOfPartsOfACutRowHoldExactlyThePixelsTheSectorContains) {
    // A row is cut once over its whole columns; its outline and interior parts take their runs
    // from that cut.
    std::mt19937 random(12);
    const auto coordinate = [&] { return static_cast<int>(random() % 81) - 40; };
    for (int i = 0; i < 3000; ++i) {
        const double cx = coordinate() / 2.0;
        const double cy = coordinate() / 2.0;
        const Point start{coordinate(), coordinate()};
        // Every ninth round puts the end one pixel below the start, for a narrow sector whose
        // radials differ vertically rather than horizontally.
        const Point end = i % 9 == 0 ? Point{start.x, start.y + 1} : Point{coordinate(), coordinate()};
        const Sector sector(cx, cy, start, end);
        const int left = coordinate();
        // The cut itself spans at least one column, as right is never less than left. Only the
        // parts taken from it below may be empty.
        const int right = left + static_cast<int>(random() % 60);
        const int y = coordinate();
        // The cut is made outside the loop on purpose. The four parts are drawn independently and
        // may overlap or go backwards, so taking runs for one part must not depend on which part
        // was asked for before.
        const Sector::RowCut cut = sector.cut(y, left, right);
        for (int part = 0; part < 4; ++part) {
            const int x0 = left + static_cast<int>(random() % static_cast<unsigned>(right - left + 1));
            // The last column runs from x0 - 1, an empty part, up to right. With right 9 and x0 4
            // the divisor is 7, the remainder 0 to 6, and x1 therefore 3 to 9. A part never
            // reaches beyond the columns that were cut.
            const int x1 = x0 + static_cast<int>(random() % static_cast<unsigned>(right - x0 + 2)) - 1;
            std::vector<bool> got(static_cast<std::size_t>(std::max(0, x1 - x0 + 1)), false);
            sector.forEachRun(cut, x0, x1, [&](int from, int to) {
                ASSERT_LT(from, to);
                ASSERT_GE(from, x0);
                ASSERT_LE(to, x1 + 1);
                for (int x = from; x < to; ++x) {
                    got[static_cast<std::size_t>(x - x0)] = true;
                }
            });
            for (int x = x0; x <= x1; ++x) {
                // The reference is asked about the pixel itself and knows nothing of the cut, so
                // an error in the cut and one in trimming it to a part both show up here.
                ASSERT_EQ(got[static_cast<std::size_t>(x - x0)], sector.contains(x, y))
                    << "centre " << cx << "," << cy << " from " << start.x << "," << start.y << " to "
                    << end.x << "," << end.y << " at " << x << "," << y << " of " << left << ".." << right;
            }
        }
    }
}

// The guess may only affect how quickly the run is found, never the result. Each edge is therefore
// tried with guesses that are near, far off and unusable.
TEST(RasterRuns, ARunSearchedFromAnyGuessIsTheRunOfTheColumnsTheTestAdmits) {
    // NaN and the values of 1e300 do not fit in an int, and converting them unchecked is undefined
    // in C++, so the search has to deal with them before it turns the guess into a column.
    const double guesses[] = {std::nan(""), -1e300, 1e300, -5.0, 0.0, 3.5, 7.0, 7.2, 12.0, 40.0};
    // The columns searched are 0 to 20, so edges from -3 to 25 include those where the test admits
    // every column and those where it admits none, in both directions.
    for (int edge = -3; edge <= 25; ++edge) {
        for (const bool rising : {false, true}) {
            // The predicate changes its answer at most once across the columns, which is what
            // makes a search from one place possible. A rising one admits the columns from the
            // edge on, a falling one those before it.
            const auto in = [&](int x) { return rising ? x >= edge : x < edge; };
            for (const double guess : guesses) {
                const ColumnRun run = monotoneRunNear(0, 20, guess, in);
                int from = 0;
                int to = 0;
                // The reference run comes from trying every column, with an exclusive end. A
                // rising edge at 5 gives 5 to 21, a falling one 0 to 5. As to is at least 1 once a
                // column is admitted, to == 0 serves as the mark for none found yet.
                for (int x = 0; x <= 20; ++x) {
                    if (in(x)) {
                        from = to == 0 ? x : from;
                        to = x + 1;
                    }
                }
                // When no column is admitted, the run only has to be empty. Where it lies is left
                // open, so callers must compare from with to and not rely on particular values.
                if (to == 0) {
                    EXPECT_GE(run.from, run.to) << edge << " " << rising << " " << guess;
                } else {
                    EXPECT_EQ(run.from, from) << edge << " " << rising << " " << guess;
                    EXPECT_EQ(run.to, to) << edge << " " << rising << " " << guess;
                }
            }
        }
    }
}

TEST(RasterRuns, KeptShapeRowsAreTheShapesRows) {
    std::mt19937 random(8);
    for (int i = 0; i < 500; ++i) {
        // Every third shape is an ellipse. The others have corners of up to 79 pixels on boxes of
        // at most 70, so corners larger than their box are among them.
        const RoundShape shape = RandomShape(random, 70, 40, 80, i % 3 == 0);
        const int top = shape.box.top;
        const int h = shape.box.bottom - top;
        const int w = shape.box.right - shape.box.left;
        // A range that may cut the shape anywhere or miss it, and rows asked for beyond it.
        const int first = top + static_cast<int>(random() % static_cast<unsigned>(h + 10)) - 5;
        // The last row may come up to three before the first, which gives a range without rows.
        // Constructing the kept rows from such a range must work too.
        const int last = first + static_cast<int>(random() % static_cast<unsigned>(h + 10)) - 3;
        const ShapeRows rows(shape, first, last);
        // The rows asked for extend three beyond the shape at each end, whatever range was kept,
        // so answers for rows outside the kept range are compared as well.
        for (int y = top - 3; y < top + h + 3; ++y) {
            // Both sides start from the same odd value, and the columns are compared even for rows
            // that are not in the shape. The kept rows must therefore leave the outputs alone, or
            // set them, exactly as RoundShape::row does.
            int x0 = 7777;
            int x1 = 7777;
            int e0 = 7777;
            int e1 = 7777;
            ASSERT_EQ(rows.row(y, x0, x1), shape.row(y, e0, e1)) << w << "x" << h << " row " << y;
            EXPECT_EQ(x0, e0);
            EXPECT_EQ(x1, e1);
        }
    }
}

// Every row of the kept rows against RoundShape::row, which works each out on its own with a
// square root, rows beyond the shape included.
void ExpectKeptRowsAreTheShapesRows(const RoundShape& shape) {
    const int top = shape.box.top;
    const int bottom = shape.box.bottom;
    // The bottom of a box is exclusive, so the range from top - 1 to bottom holds the shape's rows
    // plus one empty row at each end.
    const ShapeRows rows(shape, top - 1, bottom);
    for (int y = top - 1; y <= bottom; ++y) {
        int x0 = 7777;
        int x1 = 7777;
        int e0 = 7777;
        int e1 = 7777;
        const bool in = shape.row(y, e0, e1);
        ASSERT_EQ(rows.row(y, x0, x1), in)
            << shape.box.left << "," << top << " " << shape.box.right - shape.box.left << "x" << bottom - top
            << " corner " << shape.corner.width << "x" << shape.corner.height << " row " << y;
        // Columns are compared only for rows in the shape. Unlike the test above, this check does
        // not fix what the outputs hold when row returns false.
        if (in) {
            ASSERT_EQ(x0, e0) << shape.box.left << "," << top << " " << shape.box.right - shape.box.left
                              << "x" << bottom - top << " corner " << shape.corner.width << "x"
                              << shape.corner.height << " row " << y;
            ASSERT_EQ(x1, e1) << shape.box.left << "," << top << " " << shape.box.right - shape.box.left
                              << "x" << bottom - top << " corner " << shape.corner.width << "x"
                              << shape.corner.height << " row " << y;
        }
    }
}

// Going through all 16900 size pairs leaves no gap between random samples, which matters for
// whole-number working that could go wrong at a single size by one pixel.
TEST(RasterRuns, KeptRowsOfEveryEllipseUpToASizeAreTheShapesRows) {
    // Every size pair, odd and even, from a dot and a sliver on, at an origin of each parity.
    for (int w = 1; w <= 130; ++w) {
        for (int h = 1; h <= 130; ++h) {
            // The remainder less 2 gives origins from -2 to 2 that vary with the size. A 1 by 1
            // ellipse, for instance, gets left 8 % 5 - 2 = 1 and top 4 % 5 - 2 = 2.
            const int left = (w * 7 + h) % 5 - 2;
            const int top = (h * 3 + w) % 5 - 2;
            ExpectKeptRowsAreTheShapesRows(RoundShape::ellipse({left, top, left + w, top + h}));
            // An ASSERT in the helper ends the helper alone. Without this check the loop would go
            // on and could report thousands of further failures after the first.
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(RasterRuns, KeptRowsOfLargeFarAndRoundedShapesAreTheShapesRows) {
    std::mt19937 random(21);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 1500; ++i) {
        // Up to beyond the largest corners worked out in whole numbers, near the origin or near
        // and beyond the farthest place they are used.
        const int w = 1 + below(i % 3 == 0 ? 530 : 120);
        const int h = 1 + below(i % 5 == 0 ? 530 : 120);
        // Every fourth shape is placed around 2 to the power 20. With w = 100, reach is 1048526 to
        // 1048528, and the shape's right edge falls there, or its left edge at the negative of it.
        // The small random part shifts the position by single pixels across the limit.
        const int reach = i % 4 == 0 ? (1 << 20) + below(3) - w / 2 : below(4000) - 2000;
        const int left = i % 8 == 0 ? -reach : reach - w;
        // Every sixth shape reuses reach for its top. That is far away only when i is also a
        // multiple of 4, such as 12, where both coordinates are far; with i = 6 it stays within
        // 2000 of the origin.
        const int top = i % 6 == 0 ? -reach : below(2000) - 1000;
        const Rect box{left, top, left + w, top + h};
        const bool ellipse = i % 2 == 0;
        // A rounded corner may exceed the box by up to 39 pixels each way, so shapes whose corners
        // have to be limited to the box are compared too.
        const Size corner = ellipse ? Size{w, h} : Size{below(w + 40), below(h + 40)};
        ExpectKeptRowsAreTheShapesRows({box, corner});
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(RasterRuns, ASpanUnionHoldsExactlyThePixelsOfItsSpansInSeparateRuns) {
    // Rows of no run, one, two and many, spans that touch, overlap, enclose or miss the others,
    // within the bounds and beyond them.
    std::mt19937 random(17);
    // The bounds are 40 columns by 6 rows with a negative left edge. The bitmaps below use the
    // same 40 and 6, so these numbers have to change together.
    const Rect bounds{-5, 3, 35, 9};
    SpanUnion spans(bounds);
    for (int round = 0; round < 300; ++round) {
        // A single union serves all the rounds, so a span that survived reset would turn up as an
        // extra pixel in a later round.
        spans.reset(bounds);
        std::vector<bool> set(static_cast<std::size_t>(40 * 6), false);
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // Rows 2 to 9 are drawn while the bounds hold 3 to 8, so some spans lie wholly above
            // or below and must leave no trace.
            const int y = 2 + static_cast<int>(random() % 8);
            const int x0 = static_cast<int>(random() % 48) - 9;
            // The end is exclusive, and a length of 0 makes an empty span. Every third round draws
            // lengths of up to 39, which mostly merge; the other rounds stay below 6, which leaves
            // more separate runs in a row.
            const int x1 = x0 + static_cast<int>(random() % (round % 3 == 0 ? 40 : 6));
            spans.span(y, x0, x1);
            for (int x = std::max(x0, bounds.left); x < std::min(x1, bounds.right); ++x) {
                if (y >= bounds.top && y < bounds.bottom) {
                    // The index is relative to the bounds: the pixel at column 0 of row 4 is (4 -
                    // 3) * 40 + 0 + 5 = 45. The loop has already cut the columns to the bounds, so
                    // the index cannot run into a neighbouring row.
                    set[static_cast<std::size_t>((y - bounds.top) * 40 + x - bounds.left)] = true;
                }
            }
        }
        std::vector<bool> got(set.size(), false);
        int lastY = bounds.top - 1;
        int lastEnd = 0;
        spans.forEachRun([&](int y, int x0, int x1) {
            ASSERT_LT(x0, x1);
            // Within one row a run must start beyond the exclusive end of the run before it, so
            // touching spans have to come out joined. In a later row any column may come first,
            // and lastEnd no longer counts.
            ASSERT_TRUE(y > lastY || x0 > lastEnd) << "runs out of order or touching in row " << y;
            lastY = y;
            lastEnd = x1;
            for (int x = x0; x < x1; ++x) {
                got[static_cast<std::size_t>((y - bounds.top) * 40 + x - bounds.left)] = true;
            }
        });
        ASSERT_EQ(got, set) << "round " << round;
    }
}

// One expected mask is built from the basic pieces, and three other routes to the same line are
// held against it: through a union, straight into a mask, and painted in parts.
TEST(RasterRuns, WideLinesAreTheirBandPolygonAndTheirEndDiscs) {
    // Into a union and into a mask, against the band as a polygon and the discs' shape rows;
    // lines of no length, steep, flat and diagonal ones, clipped at the bounds' edges.
    std::mt19937 random(23);
    const auto coordinate = [&] { return static_cast<int>(random() % 50) - 10; };
    for (int i = 0; i < 800; ++i) {
        const Point a{coordinate(), coordinate()};
        // Every tenth line starts and ends at the same point. It has no band, and its pixels are
        // those of the disc alone.
        const Point b = i % 10 == 0 ? a : Point{coordinate(), coordinate()};
        const int width = 2 + static_cast<int>(random() % (i % 2 == 0 ? 8 : 16));
        const Rect bounds{0, 0, 30, 30};
        PixelMask expected(bounds);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // A line of no length has no direction, and dividing by the length below would give no
        // usable normal, so only the discs go into the expected mask.
        if (length > 0) {
            // The normal is the line's direction turned a quarter and scaled to half the width.
            // From 0,0 to 3,4 with width 10 the length is 5 and the normal -4,3, so the band's
            // corners are -4,3 then -1,7 then 7,1 then 4,-3. Their order goes round the band
            // without crossing it.
            const double nx = -dy / length * (width / 2.0);
            const double ny = dx / length * (width / 2.0);
            const PointF quad[] = {
                {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
            const int counts[] = {4};
            fillPolygons(quad, counts, FillMode::Winding, bounds, expected);
        }
        for (const Point c : {a, b}) {
            // Halving rounds down, but the box is built from its left edge plus the full width, so
            // it is always width pixels across. Width 5 covers c.x - 2 to c.x + 2, and width 4
            // covers c.x - 2 to c.x + 1, one pixel more on the left of the centre.
            const int r = width / 2;
            const RoundShape disc = RoundShape::ellipse({c.x - r, c.y - r, c.x - r + width, c.y - r + width});
            for (int y = disc.box.top; y < disc.box.bottom; ++y) {
                int x0 = 0;
                int x1 = 0;
                if (disc.row(y, x0, x1)) {
                    // RoundShape::row gives the last column inclusive while span takes an
                    // exclusive end, hence the + 1. Without it every disc would lose its
                    // right-hand column.
                    expected.span(y, x0, x1 + 1);
                }
            }
        }
        SpanUnion band(bounds);
        fillWideLine(a, b, width, bounds, band);
        PixelMask mask(bounds);
        // A mask is handed over as a plain SpanSink, so the line arrives as spans that may
        // overlap. Setting a pixel twice makes no difference in a mask.
        fillWideLine(a, b, width, bounds, static_cast<SpanSink&>(mask));
        PixelMask fromBand(bounds);
        band.forEachRun([&](int y, int x0, int x1) { fromBand.span(y, x0, x1); });
        // The parts painted straight into a surface, each on its own.
        std::vector<std::uint32_t> bits(30 * 30, 0u);
        SpanPainter painter(bits.data(), 30, 30, 30);
        // The surface starts at 0, so any pixel that is not 0 afterwards has been painted. The
        // band and the discs overlap, and CopyPen gives the same colour however often a pixel is
        // painted; an exclusive-or would cancel itself where two parts meet.
        const Paint paint = Paint::solid(0x00FFFFFFu, RasterOp::CopyPen);
        // This is called for lines of no length as well, where it must add nothing that the two
        // discs do not already cover.
        fillWideBand(a, b, width, bounds, painter, paint);
        fillEndDisc(a, width, bounds, painter, paint);
        fillEndDisc(b, width, bounds, painter, paint);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                ASSERT_EQ(bits[static_cast<std::size_t>(y * 30 + x)] != 0u, expected.test(x, y))
                    << "painted " << a.x << "," << a.y << " to " << b.x << "," << b.y << " width " << width
                    << " at " << x << "," << y;
                ASSERT_EQ(fromBand.test(x, y), expected.test(x, y))
                    << a.x << "," << a.y << " to " << b.x << "," << b.y << " width " << width << " at " << x
                    << "," << y;
                ASSERT_EQ(mask.test(x, y), expected.test(x, y))
                    << a.x << "," << a.y << " to " << b.x << "," << b.y << " width " << width << " at " << x
                    << "," << y;
            }
        }
    }
}

TEST(RasterRuns, ClearRunsOfAMaskHoldExactlyThePixelsNotSet) {
    std::mt19937 random(9);
    // Dense masks and sparse ones, whose rows hold long clear stretches.
    for (const int pixels : {200, 12}) {
        // The pixels set below are drawn from 0 to 39 by 0 to 24, a larger area than these bounds,
        // so some calls to set fall outside them. What counts is that the clear runs agree with
        // test afterwards.
        PixelMask mask({5, 3, 37, 21});
        for (int i = 0; i < pixels; ++i) {
            mask.set(static_cast<int>(random() % 40), static_cast<int>(random() % 25));
        }
        for (int y = 0; y < 25; ++y) {
            for (int i = 0; i < 30; ++i) {
                // Ranges start as early as -5 and may end far beyond the mask on the right, and
                // the rows include some above and below it. The runs must give the same answer
                // there as test does.
                const int from = static_cast<int>(random() % 50) - 5;
                const int to = from + static_cast<int>(random() % 30);
                // Ends are exclusive here, unlike the sector tests, so the length is to - from
                // without the + 1. It may be 0, and then no run may be reported.
                std::vector<bool> clear(static_cast<std::size_t>(std::max(0, to - from)), false);
                int previousEnd = from - 1;
                mask.forEachClearRun(y, from, to, [&](int a, int b) {
                    ASSERT_LT(a, b);
                    // The runs have to be as long as possible: one that starts exactly where the
                    // last one ended is refused, because the two should have been reported as one.
                    ASSERT_GT(a, previousEnd) << "runs out of order or touching";
                    ASSERT_GE(a, from);
                    ASSERT_LE(b, to);
                    previousEnd = b;
                    for (int x = a; x < b; ++x) {
                        clear[static_cast<std::size_t>(x - from)] = true;
                    }
                });
                for (int x = from; x < to; ++x) {
                    ASSERT_EQ(clear[static_cast<std::size_t>(x - from)], !mask.test(x, y)) << x << "," << y;
                }
            }
        }
    }
}

constexpr int kSize = 40;

// The painter is built from the address of the pixels, so bits has to stay declared before it:
// members are initialised in the order of their declaration.
struct Canvas {
    // The starting colour differs in its red, green and blue bytes, so raster operations that
    // depend on what is already there give results that can be told apart.
    std::vector<std::uint32_t> bits = std::vector<std::uint32_t>(kSize * kSize, 0xFF123456u);
    SpanPainter painter{bits.data(), kSize, kSize, kSize};
};

TEST(RasterRuns, LineWalksPaintWhatPixelByPixelPaints) {
    std::mt19937 random(3);
    // Coordinates of -15 to 54 on a surface of 40 give lines that lie inside, cross an edge or
    // miss it altogether.
    const auto coordinate = [&] { return static_cast<int>(random() % 70) - 15; };
    // The lists are one rectangle over everything, a smaller one, two with a gap between them, and
    // none. Both canvases always get the same list, so the test compares their results without
    // fixing what an empty list means.
    const std::vector<std::vector<Rect>> clips = {
        {{0, 0, kSize, kSize}}, {{5, 3, 31, 28}}, {{0, 0, 12, 40}, {20, 5, 40, 30}}, {}};
    for (int i = 0; i < 3000; ++i) {
        const Point a{coordinate(), coordinate()};
        const Point b{coordinate(), coordinate()};
        // Raster operations are numbered from 1, so the remainder of 0 to 15 is moved up by one to
        // cover 1 to 16. Those that depend on the destination also reveal pixels painted twice.
        const auto op = static_cast<RasterOp>(random() % 16 + 1);
        const Paint paint = Paint::solid(0x00A0B0C0u, op);
        const std::vector<Rect>& clip = clips[static_cast<std::size_t>(i) % clips.size()];
        Canvas walked;
        Canvas plotted;
        walked.painter.setClip(clip);
        plotted.painter.setClip(clip);
        // The walk within the clip's bounds, as a Dc asks for it, and within a wider area.
        const Rect bounds = i % 2 == 0 ? walked.painter.clipBounds() : Rect{-5, -5, kSize + 5, kSize + 5};
        // No walk is returned when there is nothing to paint, and the canvas then stays as it was.
        // The comparison below still runs, so a line wrongly given up shows as pixels found only
        // on the plotted canvas.
        if (const auto walk = lineWalk(a, b, bounds)) {
            walked.painter.fillLine(*walk, paint);
        }
        // The reference visits the line's pixels within the same bounds and leaves the clipping to
        // fillPixel, one pixel at a time.
        forEachLinePixel(a, b, bounds,
                         [&](int x, int y, long long) { plotted.painter.fillPixel(x, y, paint); });
        ASSERT_EQ(walked.bits, plotted.bits)
            << a.x << "," << a.y << " to " << b.x << "," << b.y << " op " << static_cast<int>(op) << " clip "
            << static_cast<std::size_t>(i) % clips.size();
    }
}

TEST(RasterRuns, PatternedLineWalksPaintWhatPixelByPixelPaints) {
    // Dashes with gaps left alone or painted, plain or hatched, from every place in the pattern,
    // within one clip rectangle, across its edge and through a clip of two.
    std::mt19937 random(31);
    const auto coordinate = [&] { return static_cast<int>(random() % 70) - 15; };
    const std::vector<std::vector<Rect>> clips = {
        {{0, 0, kSize, kSize}}, {{5, 3, 31, 28}}, {{0, 0, 12, 40}, {20, 5, 40, 30}}};
    const bool patterns[][7] = {{true, true, true, false, false, true, false},
                                {false, true, true, true, true, true, true}};
    for (int i = 0; i < 3000; ++i) {
        const Point a{coordinate(), coordinate()};
        const Point b{coordinate(), coordinate()};
        // Every seventh pen uses an exclusive-or, with which a dash pixel painted twice would
        // return to its old colour and be noticed.
        const Paint pen = Paint::solid(0x00A0B0C0u, i % 7 == 0 ? RasterOp::XorPen : RasterOp::CopyPen);
        Paint gap = Paint::solid(0x00102030u, RasterOp::CopyPen);
        gap.hatched = i % 5 == 0;
        // A null gap paint means that the gaps are left alone, which is different from painting
        // them in some background colour.
        const Paint* gapPaint = i % 3 == 0 ? nullptr : &gap;
        // The pattern is the first 3 to 7 entries of one of the rows. The first three entries of
        // the first row are all on, so lines without any gap occur too.
        const std::span<const bool> on(patterns[i % 2], 3 + static_cast<std::size_t>(random() % 5));
        const std::size_t phase = random() % on.size();
        const std::vector<Rect>& clip = clips[static_cast<std::size_t>(i) % clips.size()];
        Canvas walked;
        Canvas plotted;
        walked.painter.setClip(clip);
        plotted.painter.setClip(clip);
        const Rect bounds = i % 2 == 0 ? walked.painter.clipBounds() : Rect{-5, -5, kSize + 5, kSize + 5};
        const auto walk = lineWalk(a, b, bounds);
        if (walk) {
            walked.painter.fillPatternedLine(*walk, on, phase, pen, gapPaint);
        }
        // The phase belongs to the first pixel visited within the bounds. With the pattern off,
        // on, on and a phase of 2, the pixels go on, off, on, on, off.
        std::size_t at = phase;
        forEachLinePixel(a, b, bounds, [&](int x, int y, long long) {
            if (on[at]) {
                plotted.painter.fillPixel(x, y, pen);
            } else if (gapPaint != nullptr) {
                plotted.painter.fillPixel(x, y, *gapPaint);
            }
            // The place in the pattern moves on for every pixel visited, also for a gap that is
            // left alone and for a pixel that the clip hides. Otherwise the dashes would shift
            // after a gap or a clip edge.
            at = (at + 1) % on.size();
        });
        ASSERT_EQ(walked.bits, plotted.bits)
            << a.x << "," << a.y << " to " << b.x << "," << b.y << " clip "
            << static_cast<std::size_t>(i) % clips.size() << " phase " << phase;
    }
}

TEST(RasterRuns, SolidRunsAndRectanglesOfEveryLengthPaintTheirPixelsAndNoOthers) {
    // Runs are written four pixels at a time with an overlapping last four: every length from
    // none to several blocks, from every offset.
    for (int x0 = 0; x0 < 9; ++x0) {
        for (int length = 0; x0 + length <= kSize && length < 40; ++length) {
            for (const bool rectangle : {false, true}) {
                Canvas canvas;
                const Paint paint = Paint::solid(0x00A0B0C0u, RasterOp::CopyPen);
                if (rectangle) {
                    // The rectangle takes rows 2 and 3, as its bottom is exclusive, while the
                    // single run below takes row 3 only.
                    canvas.painter.fillRect({x0, 2, x0 + length, 4}, paint);
                } else {
                    canvas.painter.fill(3, x0, x0 + length, paint);
                }
                // Rows 1 and 4 are checked along with the painted ones, and every column of each,
                // so a block written too far to either side or into the next row is caught.
                for (int y = 1; y < 5; ++y) {
                    for (int x = 0; x < kSize; ++x) {
                        const bool in = x >= x0 && x < x0 + length && (rectangle ? y >= 2 && y < 4 : y == 3);
                        // The paint's colour has a top byte of 0, but the pixels must come out
                        // with 0xFF there.
                        ASSERT_EQ(canvas.bits[static_cast<std::size_t>(y * kSize + x)],
                                  in ? 0xFFA0B0C0u : 0xFF123456u)
                            << (rectangle ? "rectangle " : "run ") << x0 << " + " << length << " at " << x
                            << "," << y;
                    }
                }
            }
        }
    }
}

TEST(RasterRuns, HatchRunsPaintThePatternsLinesAndGaps) {
    std::mt19937 random(4);
    for (int i = 0; i < 1500; ++i) {
        Paint paint = Paint::solid(0x00102030u, i % 5 == 0 ? RasterOp::XorPen : RasterOp::CopyPen);
        paint.hatched = true;
        paint.hatch = static_cast<Hatch>(random() % 6);
        paint.background = 0x00E0D0C0u;
        paint.opaque = i % 2 == 0;
        paint.origin = {static_cast<int>(random() % 50) - 25, static_cast<int>(random() % 50) - 25};
        // The scale enlarges the pattern's cell, which repeats every 8 * scale pixels, so scales
        // of 1 to 3 mean cells 8, 16 and 24 pixels wide.
        paint.scale = 1 + static_cast<int>(random() % 3);
        const int y = static_cast<int>(random() % kSize);
        const int x0 = static_cast<int>(random() % kSize);
        // The exclusive end may equal x0, an empty run, or kSize, a run up to the surface's last
        // column.
        const int x1 = x0 + static_cast<int>(random() % static_cast<unsigned>(kSize - x0 + 1));
        Canvas canvas;
        canvas.painter.fill(y, x0, x1, paint);
        // The same run through the cells found once, where they may be.
        Canvas cells;
        // Cells may be refused for some paints, but an opaque CopyPen paint must always get them.
        // Where they are given, filling through them has to match the ordinary fill exactly.
        if (const auto hatch = cells.painter.hatchCells(paint)) {
            cells.painter.fillHatch(y, x0, x1, *hatch);
            ASSERT_EQ(cells.bits, canvas.bits)
                << "cells of hatch " << static_cast<int>(paint.hatch) << " run " << x0 << ".." << x1;
        } else {
            ASSERT_FALSE(paint.opaque && paint.op == RasterOp::CopyPen);
        }
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t before = 0xFF123456u;
            std::uint32_t expected = before;
            if (x >= x0 && x < x1) {
                const bool line = onHatchLine(paint.hatch, x, y, paint.origin, paint.scale);
                const std::uint32_t source = line ? paint.colour : paint.background;
                if (line || paint.opaque) {
                    // The exclusive-or works on the three colour bytes, and the top byte is then
                    // set to 0xFF. A line colour of 0x102030 over 0x123456 gives 0xFF021466.
                    // Without opaque, gap pixels keep their old value.
                    expected = paint.op == RasterOp::XorPen ? ((source ^ before) & 0xFFFFFFu) | 0xFF000000u
                                                            : source | 0xFF000000u;
                }
            }
            ASSERT_EQ(canvas.bits[static_cast<std::size_t>(y * kSize + x)], expected)
                << "hatch " << static_cast<int>(paint.hatch) << " scale " << paint.scale << " opaque "
                << paint.opaque << " run " << x0 << ".." << x1 << " at " << x;
        }
    }
}

TEST(RasterRuns, HatchedRectanglesPaintThePatternsLinesAndGapsWithinTheClip) {
    // A rectangle filled at once against the pattern's pixels, under one clip rectangle and two,
    // reaching beyond the surface, at brush origins far from it.
    std::mt19937 random(12);
    const std::vector<Rect> clips[] = {
        {{0, 0, kSize, kSize}}, {{4, 3, 33, 29}}, {{0, 0, 12, 40}, {20, 5, 40, 30}}};
    const auto coordinate = [&] { return static_cast<int>(random() % (kSize + 10)) - 5; };
    for (int i = 0; i < 1200; ++i) {
        Paint paint = Paint::solid(0x00102030u, i % 7 == 0 ? RasterOp::XorPen : RasterOp::CopyPen);
        paint.hatched = true;
        paint.hatch = static_cast<Hatch>(random() % 6);
        paint.background = 0x00E0D0C0u;
        paint.opaque = i % 5 != 0;
        paint.origin = {static_cast<int>(random() % 2000) - 1000, static_cast<int>(random() % 2000) - 1000};
        paint.scale = 1 + static_cast<int>(random() % 5);
        const std::vector<Rect>& clip = clips[i % 3];
        // The four edges are drawn independently, so right may lie before left, or bottom before
        // top. The expected pixels treat such a rectangle as empty, and fillRect must not swap its
        // edges.
        const Rect rect{coordinate(), coordinate(), coordinate(), coordinate()};
        Canvas canvas;
        canvas.painter.setClip(clip);
        canvas.painter.fillRect(rect, paint);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint32_t before = 0xFF123456u;
                std::uint32_t expected = before;
                // A pixel is clipped only when no rectangle of the list holds it, so with two
                // rectangles the strip between them must stay untouched.
                const bool clipped = std::none_of(clip.begin(), clip.end(), [&](const Rect& r) {
                    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                });
                if (!clipped && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) {
                    const bool line = onHatchLine(paint.hatch, x, y, paint.origin, paint.scale);
                    const std::uint32_t source = line ? paint.colour : paint.background;
                    if (line || paint.opaque) {
                        expected = paint.op == RasterOp::XorPen
                                       ? ((source ^ before) & 0xFFFFFFu) | 0xFF000000u
                                       : source | 0xFF000000u;
                    }
                }
                ASSERT_EQ(canvas.bits[static_cast<std::size_t>(y * kSize + x)], expected)
                    << "hatch " << static_cast<int>(paint.hatch) << " scale " << paint.scale << " rectangle "
                    << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom << " at " << x
                    << "," << y;
            }
        }
    }
}

TEST(RasterRuns, HatchRunsFromEveryPhaseToEveryPhaseAreThePatternsPixels) {
    // Runs of whole cells and of parts of cells, starting and ending at each place in the cell;
    // the larger cells are not kept in their colours.
    constexpr int kWide = 200;
    struct Case {
        const char* name;
        int scale;
        bool opaque;
    };
    const Case cases[] = {{"scale 1 opaque", 1, true}, {"scale 1 transparent", 1, false},
                          {"scale 2 opaque", 2, true}, {"scale 2 transparent", 2, false},
                          {"scale 3 opaque", 3, true}, {"scale 3 transparent", 3, false},
                          {"scale 5 opaque", 5, true}, {"scale 5 transparent", 5, false}};
    for (const Case& c : cases) {
        // As the pattern repeats after this many pixels, starting columns from 0 to period - 1
        // cover every place in a cell where a run can begin.
        const int period = 8 * c.scale;
        for (int hatch = 0; hatch < 6; ++hatch) {
            for (int x0 = 0; x0 < period; ++x0) {
                // Lengths of up to three cells and a pixel allow a partial cell, whole ones and
                // another partial cell in one run. The longest case starts at 39 and is 121 long
                // at scale 5, ending at 160 and so within the 200 columns.
                for (int length = 0; length <= 3 * period + 1; ++length) {
                    Paint paint = Paint::solid(0x00102030u, RasterOp::CopyPen);
                    paint.hatched = true;
                    paint.hatch = static_cast<Hatch>(hatch);
                    paint.background = 0x00E0D0C0u;
                    paint.opaque = c.opaque;
                    paint.origin = {3, 5};
                    paint.scale = c.scale;
                    // Each hatch is tried on a row of its own, 2 to 7, all within the 8 rows of
                    // the surface.
                    const int y = 2 + hatch;
                    // The starting top byte is 0x12, so a painted pixel is known by its 0xFF even
                    // if its colour matched, and an unpainted one must keep all four bytes.
                    std::vector<std::uint32_t> bits(kWide * 8, 0x12345678u); // even the alpha byte
                    SpanPainter painter(bits.data(), kWide, kWide, 8);
                    painter.fill(y, x0, x0 + length, paint);
                    for (int x = 0; x < kWide; ++x) {
                        std::uint32_t expected = 0x12345678u;
                        if (x >= x0 && x < x0 + length) {
                            const bool line = onHatchLine(paint.hatch, x, y, paint.origin, paint.scale);
                            if (line || c.opaque) {
                                expected = (line ? paint.colour : paint.background) | 0xFF000000u;
                            }
                        }
                        ASSERT_EQ(bits[static_cast<std::size_t>(y * kWide + x)], expected)
                            << c.name << " hatch " << hatch << " run " << x0 << " + " << length << " at "
                            << x;
                    }
                }
            }
        }
    }
}

TEST(RasterRuns, OutlineDistanceEstimatesLieWithinTheirToleranceOfTheExactOnes) {
    std::mt19937 random(12);
    int estimated = 0;
    for (int i = 0; i < 400; ++i) {
        const RoundShape shape = RandomShape(random, 90, 200, 100, i % 2 == 0);
        const auto [left, top, right, bottom] = shape.box;
        const Size corner = shape.corner;
        const OutlinePath path(shape);
        // The pixels tried reach two beyond the box on every side, so estimates just outside the
        // outline are covered too.
        for (int y = top - 2; y < bottom + 2; ++y) {
            for (int x = left - 2; x < right + 2; ++x) {
                const double estimate = path.estimate({x, y});
                // A value that is not finite stands for no estimate at this point. It is skipped
                // here, and the count at the end makes sure that this does not happen everywhere.
                if (!std::isfinite(estimate)) {
                    continue;
                }
                ++estimated;
                const double apart = std::abs(path.wrapped(estimate) - path.at({x, y}));
                // The outline is closed, so two distances near its start and its end are close
                // together. With a length of 100, 99.9 and 0.1 are 99.8 apart by subtraction but
                // only 0.2 the other way round, and the smaller one is held against the tolerance.
                ASSERT_LE(std::min(apart, path.length() - apart), path.tolerance())
                    << right - left << "x" << bottom - top << " corner " << corner.width << "x"
                    << corner.height << " at " << x << "," << y;
            }
        }
    }
    // Without a lower limit on the count, an estimate that gave up on every pixel would pass the
    // loop above unchecked.
    EXPECT_GT(estimated, 100000);
}

} // namespace
} // namespace quillet::platform
