// Metafile regions on the raster Dc: selected as the clip (and none, which returns to the clip
// the picture started in), offset, narrowed by clip rectangles, filled, painted, inverted, framed.
#include "Surface.h"

#include "platform/MetafileBuilder.h"
#include "platform/MetafileDc.h"
#include "platform/MetafilePlayer.h"
#include "platform/RasterDc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

constexpr std::uint16_t kCreateRegion = 0x06FF;
constexpr std::uint16_t kSelectClipRegion = 0x012C;
constexpr std::uint16_t kOffsetClipRgn = 0x0220;
constexpr std::uint16_t kFillRegion = 0x0228;
constexpr std::uint16_t kPaintRegion = 0x012B;
constexpr std::uint16_t kInvertRegion = 0x012A;
constexpr std::uint16_t kFrameRegion = 0x0429;
constexpr std::uint32_t kPatCopy = 0x00F00021;

// A region of one scan a rectangle (left, top, right, bottom); perCoordinate false counts each
// scan's rectangles instead of its coordinates, as some writers do.
Params RegionRecord(const std::vector<Rect>& rects, bool perCoordinate = true) {
    // The fixed part is 14 bytes plus 8 of bounds, and each scan is six words, which gives the 22
    // + 12 per rectangle in the size word: 46 for two.
    Params p;
    p.w(0).w(6).d(0).w(static_cast<int>(22 + 12 * rects.size())).w(static_cast<int>(rects.size())).w(1);
    Rect bounds;
    for (const Rect& r : rects) {
        bounds = bounds.isEmpty() ? r
                                  : Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                         std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    p.words({bounds.left, bounds.top, bounds.right, bounds.bottom});
    // The count stands at both ends of a scan: 2 for the left and right coordinates, or 1 for the
    // one rectangle they make.
    const int count = perCoordinate ? 2 : 1;
    for (const Rect& r : rects) {
        p.words({count, r.top, r.bottom, r.left, r.right, count});
    }
    return p;
}

// A black brush in slot 0, selected, and the region in slot 1.
MetafileBuilder WithRegion(const std::vector<Rect>& rects, bool perCoordinate = true) {
    // Three slots, though only two are filled here: slot 2 stays free for a case's own brush or
    // region, or serves as an index that holds nothing.
    MetafileBuilder mf(3);
    mf.add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 0, 0)).w(0)).add(kSelectObject, P({0}));
    mf.add(kCreateRegion, RegionRecord(rects, perCoordinate));
    return mf;
}

// Height 6, width 12, then top and left, so the whole surface is painted and only the clip decides
// what shows.
const Params kPaintAll = Params().d(kPatCopy).words({6, 12, 0, 0});

// Plays onto a 12 × 6 grey surface whose Dc is clipped to all but its first column, as a picture
// in a drawing is clipped to its box.
std::string Played(const MetafileBuilder& mf) {
    // The clip is narrowed before fixClipBound() and before playing, so column 0 must stay grey in
    // each picture, even when the metafile selects no region.
    QImage image = greySurface(12, 6);
    RasterDc dc(image);
    dc.intersectClipRect({1, 0, 12, 6});
    dc.fixClipBound();
    EXPECT_TRUE(PlayMetafile(mf.bytes(), dc).ok());
    return picture(image);
}

TEST(MetafileClip, RegionsClipAndAreDrawnAsTheFormatDefines) {
    // Right and bottom edges are exclusive: columns 1 and 2 of rows 1 and 2, and columns 5 to 7 of
    // rows 2 and 3. In the pictures a dot is untouched grey, # is black and o is white.
    const std::vector<Rect> two = {{1, 1, 3, 3}, {5, 2, 8, 4}};
    struct Case {
        const char* name;
        MetafileBuilder mf;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"a selected region clips", WithRegion(two).add(kSelectClipRegion, P({1})).add(kPatBlt, kPaintAll),
         "\n............\n.##.........\n.##..###....\n.....###....\n............\n............\n"});
    cases.push_back(
        {"scans counting their rectangles",
         WithRegion(two, false).add(kSelectClipRegion, P({1})).add(kPatBlt, kPaintAll),
         "\n............\n.##.........\n.##..###....\n.....###....\n............\n............\n"});
    // The region's slot goes through the ordinary object selection, which must set the clip and
    // leave the black brush selected.
    cases.push_back(
        {"selecting a region as an object clips",
         WithRegion(two).add(kSelectObject, P({1})).add(kPatBlt, kPaintAll),
         "\n............\n.##.........\n.##..###....\n.....###....\n............\n............\n"});
    // Slot 2 lies in the table but was never filled, and that index means no region here; column 0
    // stays grey because the starting clip still holds.
    cases.push_back(
        {"no region returns to the clip the picture started in",
         WithRegion(two)
             .add(kSelectClipRegion, P({1}))
             .add(kSelectClipRegion, P({2}))
             .add(kPatBlt, kPaintAll),
         "\n.###########\n.###########\n.###########\n.###########\n.###########\n.###########\n"});
    // A region without scans is still an object in slot 1, so selecting it clips everything away,
    // unlike selecting no region.
    cases.push_back(
        {"an empty region hides everything",
         WithRegion({}).add(kSelectClipRegion, P({1})).add(kPatBlt, kPaintAll),
         "\n............\n............\n............\n............\n............\n............\n"});
    // The words are y then x: 3 to the right and 2 down takes {1, 1, 3, 3} to {4, 3, 6, 5}.
    cases.push_back(
        {"offset moves the region",
         WithRegion(two)
             .add(kSelectClipRegion, P({1}))
             .add(kOffsetClipRgn, P({2, 3}))
             .add(kPatBlt, kPaintAll),
         "\n............\n............\n............\n....##......\n....##..###.\n........###.\n"});
    cases.push_back(
        {"a clip rectangle narrows the region",
         WithRegion(two)
             .add(kSelectClipRegion, P({1}))
             .add(kIntersectClipRect, P({6, 2, 0, 0}))
             .add(kPatBlt, kPaintAll),
         "\n............\n.#..........\n.#..........\n............\n............\n............\n"});
    // Removes columns 2 to 6 of rows 0 to 2, so row 2 keeps columns 1 and 7 while row 3 is
    // untouched.
    cases.push_back(
        {"an excluded rectangle cuts the region",
         WithRegion(two)
             .add(kSelectClipRegion, P({1}))
             .add(kExcludeClipRect, P({3, 7, 0, 2}))
             .add(kPatBlt, kPaintAll),
         "\n............\n.#..........\n.#.....#....\n.....###....\n............\n............\n"});
    // The white brush lands in slot 2 and is named by the record itself; it is never selected.
    cases.push_back(
        {"FillRegion with its own brush",
         WithRegion(two)
             .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(255, 255, 255)).w(0))
             .add(kFillRegion, P({1, 2})),
         "\n............\n.oo.........\n.oo..ooo....\n.....ooo....\n............\n............\n"});
    cases.push_back(
        {"PaintRegion with the selected brush", WithRegion(two).add(kPaintRegion, P({1})),
         "\n............\n.##.........\n.##..###....\n.....###....\n............\n............\n"});
    // The first region is never selected, so the black fill covers columns 1 to 11; the second
    // region takes slot 2 and turns its black pixels white.
    cases.push_back(
        {"InvertRegion",
         WithRegion({{0, 0, 12, 6}})
             .add(kPatBlt, kPaintAll)
             .add(kCreateRegion, RegionRecord(two))
             .add(kInvertRegion, P({2})),
         "\n.###########\n.oo#########\n.oo##ooo####\n.####ooo####\n.###########\n.###########\n"});
    // Region 1, brush 0, then height 2 and width 1: two rows at top and bottom, one column at each
    // side.
    cases.push_back(
        {"FrameRegion a band inside the edge", WithRegion({{2, 0, 10, 6}}).add(kFrameRegion, P({1, 0, 2, 1})),
         "\n..########..\n..########..\n..#......#..\n..#......#..\n..########..\n..########..\n"});
    for (const Case& c : cases) {
        EXPECT_EQ(Played(c.mf), c.expected) << c.name;
    }
}

TEST(MetafileClip, ARegionRecordedIntoAMetafileClipsWhenPlayed) {
    MetafileDc recorder;
    const std::vector<Rect> two = {{1, 1, 3, 3}, {5, 2, 8, 4}};
    recorder.selectBrush(Brush::solid(kBlack));
    recorder.selectClipRegion(&two);
    recorder.patBlt({0, 0, 12, 6}, BlitOp::PatCopy);
    recorder.offsetClip({0, 0});
    recorder.selectClipRegion(nullptr);
    // The top right pixel lies outside both rectangles, so it turns black only if the clip was
    // really lifted.
    recorder.patBlt({11, 0, 12, 1}, BlitOp::PatCopy);
    const auto bytes = recorder.finish();
    ASSERT_TRUE(bytes.ok());
    QImage image = greySurface(12, 6);
    RasterDc dc(image);
    ASSERT_TRUE(PlayMetafile(bytes.value(), dc).ok());
    EXPECT_EQ(picture(image),
              "\n...........#\n.##.........\n.##..###....\n.....###....\n............\n............\n");
}

TEST(MetafileClip, EveryUseOfARegionCountsItsRectanglesAgainstThePointsLimit) {
    // A region of 50 rectangles (100 points a use) under a limit of 1000 points: its own 100,
    // then nine uses fit and the tenth stops playing.
    std::vector<Rect> many;
    for (int i = 0; i < 50; ++i) {
        many.push_back({0, i, 1, i + 1});
    }
    MetafileBuilder mf = WithRegion(many);
    for (int i = 0; i < 10; ++i) {
        // Painting and clipping take turns, so both kinds of use are seen to draw on the same
        // allowance: 100 + 9 × 100 is 1000, and the next use would make 1100.
        mf.add(i % 2 == 0 ? kPaintRegion : kSelectClipRegion, P({1}));
    }
    QImage image = greySurface(4, 60);
    RasterDc dc(image);
    PlayLimits limits;
    limits.maxPoints = 1000;
    const PlayResult result = PlayMetafile(mf.bytes(), dc, limits);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.stop->toString().find("points in all"), std::string::npos) << result.stop->toString();
    // The tenth use is counted as played although it is the one that stops.
    EXPECT_EQ(result.recordsPlayed, 3u + 10u); // the brush, its selection, the region, ten uses
}

TEST(MetafileClip, ARegionLongerThanItsRecordStopsPlaying) {
    Params region = RegionRecord({{1, 1, 3, 3}});
    // Byte 10 is the low byte of the scan count; forty scans would need 502 bytes, and the record
    // holds 34.
    region.bytes[10] = 40; // forty scans in a record of one
    const auto bytes = MetafileBuilder(1).add(kCreateRegion, region).bytes();
    QImage image = greySurface(4, 4);
    RasterDc dc(image);
    EXPECT_FALSE(PlayMetafile(bytes, dc).ok());
}

} // namespace
} // namespace quillet::platform
