#include "model/ObjectArena.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quillet::model {
namespace {

std::uintptr_t Address(const DrawObject& o) {
    return reinterpret_cast<std::uintptr_t>(&o);
}

// Where an object's geometry block lies, or null for geometry held in the object itself, and the
// bytes its place in an arena takes (after the block's 8-byte header, rounded up to 8 bytes),
// with the place of a point list's points that follows it.
std::uintptr_t BlockAddress(const DrawObject& o) {
    return VisitGeometry(o, [](const auto& g) -> std::uintptr_t {
        using G = std::decay_t<decltype(g)>;
        return kHeldOutOfLine<G> ? reinterpret_cast<std::uintptr_t>(&g) : 0;
    });
}
std::size_t BlockPlaceBytes(const DrawObject& o) {
    return VisitGeometry(o, [](const auto& g) -> std::size_t {
        using G = std::decay_t<decltype(g)>;
        std::size_t points = 0;
        if constexpr (std::is_same_v<G, PointListGeometry>) {
            points = g.points.empty() ? 0 : 8 + (4 * g.points.size() + 7) / 8 * 8;
        }
        return 8 + (sizeof(G) + 7) / 8 * 8 + points;
    });
}

// Each object of the list lies right after the one in front of it, and each geometry block held
// out of line right after the block of the object in front that has one.
void ExpectSideBySide(const ObjectList& list) {
    const DrawObject* previous = nullptr;
    const DrawObject* previousWithBlock = nullptr;
    for (const DrawObject& o : list) {
        if (previous != nullptr) {
            EXPECT_EQ(Address(o) - Address(*previous), sizeof(DrawObject));
        }
        previous = &o;
        if (BlockAddress(o) == 0) {
            continue;
        }
        if (previousWithBlock != nullptr) {
            EXPECT_EQ(BlockAddress(o) - BlockAddress(*previousWithBlock),
                      BlockPlaceBytes(*previousWithBlock));
        }
        previousWithBlock = &o;
    }
}

TEST(ObjectArenaTest, ObjectsMadeOneAfterAnotherLieSideBySide) {
    ObjectArena arena;
    ObjectList list;
    for (ObjectType t : {ObjectType::Line, ObjectType::Text, ObjectType::Polygon, ObjectType::Bitmap,
                         ObjectType::Symbol, ObjectType::Metafile, ObjectType::Circle}) {
        list.pushBack(arena.make(t));
    }
    ExpectSideBySide(list);
    EXPECT_EQ(list.at(1).type, ObjectType::Text);
    EXPECT_TRUE(list.at(1).tryAs<TextGeometry>() != nullptr);
    EXPECT_TRUE(list.at(3).tryAs<BitmapGeometry>() != nullptr);
    EXPECT_TRUE(list.at(4).tryAs<SymbolGeometry>() != nullptr);
    EXPECT_TRUE(list.at(5).tryAs<MetafileGeometry>() != nullptr);
}

// Many blocks' worth of objects: the arena goes first, the objects move between lists and are
// freed in an order of their own; each keeps its values (the sanitizer build watches the memory).
TEST(ObjectArenaTest, ObjectsOutliveTheArenaAndMoveBetweenLists) {
    constexpr std::uint16_t kCount = 5000;
    ObjectList first;
    {
        ObjectArena arena;
        for (std::uint16_t i = 0; i < kCount; ++i) {
            auto o = arena.make(i % 2 == 0 ? ObjectType::Text : ObjectType::Rectangle);
            o->group = i;
            if (auto* text = o->tryAs<TextGeometry>()) {
                text->text = std::string(40, static_cast<char>('a' + i % 26));
            }
            first.pushBack(std::move(o));
        }
    }
    ObjectList second;
    first.moveToBack([](const DrawObject& o) { return o.group % 2 == 1; });
    while (first.back().group % 2 == 1) {
        second.pushFront(first.unlink(first.back()));
    }
    second.pushBack(MakeObject(ObjectType::Line));
    EXPECT_EQ(first.removeIf([](const DrawObject& o) { return o.group % 4 == 0; }), kCount / 4u);
    second.spliceBack(std::move(first));
    ASSERT_EQ(second.size(), kCount / 2u + 1 + kCount / 4u);
    EXPECT_EQ(second.front().group, 1u);
    EXPECT_EQ(second.at(kCount / 2 - 1).group, kCount - 1u);
    EXPECT_EQ(second.at(kCount / 2).type, ObjectType::Line);
    EXPECT_EQ(second.at(kCount / 2 + 1).group, 2u);
    EXPECT_EQ(second.back().as<TextGeometry>().text,
              std::string(40, static_cast<char>('a' + (kCount - 2) % 26)));
}

class ArenaReadTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    void SetUp() override {
        shared.openDocuments.add(*doc);
        for (int i = 0; i < 20; ++i) {
            auto o = MakeObject(i % 3 == 0 ? ObjectType::Polygon : ObjectType::Rectangle);
            VisitGeometry(*o, [&](auto& g) {
                if constexpr (requires { g.box; }) {
                    g.box = {static_cast<std::int16_t>(i), 0, 100, 100};
                }
                if constexpr (requires { g.points; }) {
                    g.points.assign(static_cast<std::size_t>(1 + i % 4), Point{0, 100});
                }
            });
            doc->objects.pushBack(std::move(o));
        }
    }
    void TearDown() override { shared.openDocuments.remove(*doc); }
};

TEST_F(ArenaReadTest, AReadDrawingLiesInListOrder) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteDrawing(out, *doc);
    auto other = NewDrawingDocument(shared);
    ByteReader in(bytes);
    ASSERT_TRUE(ReadDrawing(in, *other));
    ASSERT_EQ(other->objects.size(), 20u);
    EXPECT_EQ(other->objects.at(19).storedBox().left, 19);
    ExpectSideBySide(other->objects);
}

TEST_F(ArenaReadTest, AReadStreamLiesInListOrder) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteObjectStream(out, *doc, true, 0, 0, doc->objects);
    ByteReader in(bytes);
    auto list = ReadObjectStream(in, *doc, {1});
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.value().size(), 20u);
    EXPECT_EQ(list.value().at(19).storedBox().left, 19);
    ExpectSideBySide(list.value());
}

} // namespace
} // namespace quillet::model
