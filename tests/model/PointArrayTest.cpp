#include "model/PointArray.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace quillet::model {
namespace {

std::vector<Point> Corners(std::int16_t at) {
    return {{at, at}, {static_cast<std::int16_t>(at + 10), at}, {at, static_cast<std::int16_t>(at + 20)}};
}

// A list of polygons with three points each, written and read back: the read objects, their
// blocks and their points lie in an arena that is gone once the read returns.
ObjectList ReadPolygons(int count) {
    ObjectList list;
    for (int i = 0; i < count; ++i) {
        auto o = MakeObject(ObjectType::Polygon);
        auto& g = o->as<PointListGeometry>();
        g.points = Corners(static_cast<std::int16_t>(i));
        o->group = static_cast<std::uint16_t>(i);
        list.pushBack(std::move(o));
    }
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteObjectList(out, list);
    ByteReader in(bytes);
    auto read = ReadObjectList(in);
    EXPECT_TRUE(read);
    return read ? read.take() : ObjectList{};
}

const PointArray& PointsOf(const DrawObject& o) {
    return o.as<PointListGeometry>().points;
}

TEST(PointArrayTest, ReadPointsLieRightAfterTheirBlockInListOrder) {
    const ObjectList list = ReadPolygons(3);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& g = list.at(i).as<PointListGeometry>();
        EXPECT_EQ(g.points, Corners(static_cast<std::int16_t>(i)));
        // The block's place, then the points' 8-byte header, then the points.
        const auto block = reinterpret_cast<std::uintptr_t>(&g);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(g.points.data()), block + (sizeof(g) + 7) / 8 * 8 + 8);
    }
}

// Growing past the room they were read into moves the points to the heap; the neighbours keep
// theirs, and the old room goes back with the arena block (the sanitizer build watches it).
TEST(PointArrayTest, PointsGrowPastTheirArenaRoom) {
    ObjectList list = ReadPolygons(3);
    auto& middle = list.at(1).as<PointListGeometry>().points;
    const Point* before = middle.data();
    for (std::int16_t k = 0; k < 50; ++k) {
        middle.push_back({k, k});
    }
    middle.insert(middle.begin() + 1, {-1, -1});
    middle.erase(middle.begin());
    ASSERT_EQ(middle.size(), 53u);
    EXPECT_NE(middle.data(), before);
    EXPECT_EQ(middle[0], (Point{-1, -1}));
    EXPECT_EQ(middle[1], (Point{11, 1}));
    EXPECT_EQ(middle[52], (Point{49, 49}));
    EXPECT_EQ(PointsOf(list.at(0)), Corners(0));
    EXPECT_EQ(PointsOf(list.at(2)), Corners(2));
}

TEST(PointArrayTest, CopiesAndMovesOfReadPointsOutliveTheirObjects) {
    PointArray copy;
    PointArray moved;
    const Point* place = nullptr;
    {
        ObjectList list = ReadPolygons(2);
        copy = PointsOf(list.at(0));
        EXPECT_NE(copy.data(), PointsOf(list.at(0)).data());
        place = PointsOf(list.at(1)).data();
        moved = std::move(list.at(1).as<PointListGeometry>().points);
        EXPECT_TRUE(PointsOf(list.at(1)).empty());
        copy[0] = {7, 7};
        EXPECT_EQ(PointsOf(list.at(0)), Corners(0));
        // The objects go, and with them the last users of the arena block but the moved points.
    }
    EXPECT_EQ(moved.data(), place);
    EXPECT_EQ(moved, Corners(1));
    EXPECT_EQ(copy, (std::vector<Point>{{7, 7}, {10, 0}, {0, 20}}));
    moved = copy; // fits in the room it has
    EXPECT_EQ(moved.data(), place);
    EXPECT_EQ(moved, copy);
}

// The arena is gone before the objects; they are freed in an order of their own, keeping their
// points to the last.
TEST(PointArrayTest, ReadPointsOutliveTheArenaInAnyOrder) {
    ObjectList list = ReadPolygons(600);
    ASSERT_EQ(list.size(), 600u);
    EXPECT_EQ(list.removeIf([](const DrawObject& o) { return o.group % 2 == 0; }), 300u);
    EXPECT_EQ(PointsOf(list.front()), Corners(1));
    EXPECT_EQ(PointsOf(list.back()), Corners(599));
    while (!list.empty()) {
        ObjectPtr o = list.unlink(list.size() % 2 == 0 ? list.front() : list.back());
        EXPECT_EQ(o->as<PointListGeometry>().points, Corners(static_cast<std::int16_t>(o->group)));
    }
}

// Room that cannot be had is refused as exhausted memory is, the points left as they were.
TEST(PointArrayTest, RefusedRoomLeavesThePointsAsTheyWere) {
    ObjectList list = ReadPolygons(1);
    auto& points = list.front().as<PointListGeometry>().points;
    EXPECT_THROW(points.resize(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
    EXPECT_THROW(points.reserve(std::numeric_limits<std::uint32_t>::max()), std::bad_alloc);
    EXPECT_EQ(points, Corners(0));
}

// Resizing keeps the first points, drops those past the new size and adds (0, 0) points.
TEST(PointArrayTest, ResizeShrinksAndGrows) {
    PointArray points(Corners(5));
    points.resize(1);
    EXPECT_EQ(points, (std::vector<Point>{{5, 5}}));
    points.resize(3);
    EXPECT_EQ(points, (std::vector<Point>{{5, 5}, {0, 0}, {0, 0}}));
}

} // namespace
} // namespace quillet::model
