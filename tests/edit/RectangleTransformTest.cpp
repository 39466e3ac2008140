// The rectangle-to-rectangle transform with numbers worked out by hand: the scale about the edge
// that stayed, truncation toward zero, mirroring, every kind of geometry and nested symbols.

#include "edit/RectangleTransform.h"

#include "model/DrawObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillet::edit {
namespace {

using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;

// The requires test lets the lambda compile for kinds without a box, such as a line; for those the
// object comes back as constructed.
DrawObject Boxed(ObjectType type, Rect r) {
    DrawObject o(type);
    VisitGeometry(o, [&](auto& g) {
        if constexpr (requires { g.box; }) {
            g.box = r;
        }
    });
    return o;
}

// Both branches must return a Rect so that the visitor has one result type for every kind; a kind
// without a box gives Rect{}.
Rect BoxOf(const DrawObject& o) {
    return VisitGeometry(o, [](const auto& g) {
        if constexpr (requires { g.box; }) {
            return g.box;
        } else {
            return Rect{};
        }
    });
}

TEST(RectangleTransformTest, ScalesAboutTheEdgeThatStayedTruncatingTowardZero) {
    struct Case {
        std::int16_t v, f, n, o, expected;
    };
    // The multiplication has to come before the division: in the second row 50 × 100 / 300 gives
    // 16 and 100 + 16 = 116, while 50 / 300 first would give 0 and leave 100.
    const Case cases[] = {
        {300, 100, 500, 300, 500}, // the moving edge itself
        {150, 100, 200, 400, 116}, // 50 × 100 / 300 = 16.7
        {50, 100, 200, 400, 84},   // -50 × 100 / 300 = -16.7 → -16, not -17
        {100, 300, 400, 100, 400}, // mirrored: 300 + (-200) × 100 / (-200)
        // 60000 × 60000 wraps in 32 bits to -694967296; -30000 added, taken as 16 bits.
        {30000, -30000, 30000, -29999, 11984},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleAbout(c.v, c.f, c.n, c.o), c.expected)
            << c.v << " " << c.f << " " << c.n << " " << c.o;
    }
}

TEST(RectangleTransformTest, EachAxisChangesOnlyWhenExactlyOneOfItsEdgesMoved) {
    struct Case {
        const char* name;
        Rect to;
        Rect expected;
    };
    const Rect from{100, 100, 300, 200};
    // The expected boxes have their edges in order even where the target's are crossed. When the
    // left edge goes from 100 to 400, the right edge 300 stays and 100 maps to 300 + (-200) × 100
    // / (-200) = 400, stored as 300 to 400. With both x edges moved by 50 the box is not even
    // shifted.
    const Case cases[] = {
        {"right edge out", {100, 100, 500, 200}, {100, 100, 500, 200}},
        {"left edge past the right", {400, 100, 300, 200}, {300, 100, 400, 200}},
        {"both x edges moved", {150, 100, 350, 200}, {100, 100, 300, 200}},
        {"top up, right in", {100, 0, 200, 200}, {100, 0, 200, 200}},
        {"bottom past the top", {100, 100, 300, 50}, {100, 50, 300, 100}},
    };
    for (const ObjectType type :
         {ObjectType::Rectangle, ObjectType::Text, ObjectType::Bitmap, ObjectType::Metafile}) {
        for (const Case& c : cases) {
            DrawObject o = Boxed(type, {100, 100, 300, 200});
            RectangleTransform(o, from, c.to);
            EXPECT_EQ(BoxOf(o), c.expected) << c.name << " type " << static_cast<int>(type);
        }
    }
}

TEST(RectangleTransformTest, AZeroWidthOrHeightSourceChangesNothing) {
    for (const Rect from : {Rect{100, 100, 100, 200}, Rect{100, 100, 300, 100}}) {
        DrawObject o = Boxed(ObjectType::Circle, {100, 100, 300, 200});
        RectangleTransform(o, from, {0, 0, 500, 500});
        EXPECT_EQ(BoxOf(o), (Rect{100, 100, 300, 200}));
    }
}

TEST(RectangleTransformTest, PointsFollowTheirAxesAndLinesKeepTheirOrder) {
    DrawObject l(ObjectType::Line);
    l.as<model::LineGeometry>() = {{300, 200}, {100, 100}};
    // x halved about 100, y tripled about 100.
    RectangleTransform(l, {100, 100, 300, 200}, {100, 100, 200, 400});
    // p1 starts as the lower right end and stays p1: unlike a box, a line is not put in order. Its
    // y goes from 200 to 100 + 100 × 300 / 100 = 400, while p2 lies on both fixed edges and does
    // not move.
    EXPECT_EQ(l.as<model::LineGeometry>().p1, (Point{200, 400}));
    EXPECT_EQ(l.as<model::LineGeometry>().p2, (Point{100, 100}));

    DrawObject arc(ObjectType::Pie);
    arc.as<model::ArcGeometry>() = {{0, 0, 200, 100}, {200, 50}, {100, 0}};
    RectangleTransform(arc, {0, 0, 200, 100}, {0, 0, 100, 100});
    EXPECT_EQ(arc.as<model::ArcGeometry>().box, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(arc.as<model::ArcGeometry>().start, (Point{100, 50}));
    EXPECT_EQ(arc.as<model::ArcGeometry>().end, (Point{50, 0}));

    // Mirrored about the bottom edge 300: y' = 300 + (y - 300) × (500 - 300) / (100 - 300).
    DrawObject poly(ObjectType::ClosedCurve);
    poly.as<model::PointListGeometry>() = {{0, 100, 200, 300}, {{0, 100}, {200, 200}, {100, 300}}};
    RectangleTransform(poly, {0, 100, 200, 300}, {0, 500, 200, 300});
    // The box is put back in order, 300 to 500, but the points keep their list order: y 100
    // becomes 500, 200 becomes 400 and 300 stays.
    EXPECT_EQ(poly.as<model::PointListGeometry>().box, (Rect{0, 300, 200, 500}));
    EXPECT_EQ(poly.as<model::PointListGeometry>().points,
              (std::vector<Point>{{0, 500}, {200, 400}, {100, 300}}));
}

TEST(RectangleTransformTest, ASymbolMapsItsMembersAxisByAxisDownThroughNestedSymbols) {
    DrawObject symbol(ObjectType::Symbol);
    auto& g = symbol.as<model::SymbolGeometry>();
    g.box = {1000, 1000, 1200, 1100};
    g.layoutBox = {1000, 1000, 1200, 1100};
    auto member = MakeObject(ObjectType::Rectangle);
    *member = Boxed(ObjectType::Rectangle, {0, 0, 200, 100});
    // Taken before the pointer is moved into the list; the checks at the end rely on the object
    // staying at the same address.
    const DrawObject& memberRef = *member;
    auto nested = MakeObject(ObjectType::Symbol);
    // Members are placed in the coordinates of the symbol that holds them, starting at 0, not at
    // the object's 1000.
    nested->as<model::SymbolGeometry>().box = {100, 50, 200, 100};
    auto inner = MakeObject(ObjectType::Rectangle);
    *inner = Boxed(ObjectType::Rectangle, {0, 0, 100, 50});
    const DrawObject& innerRef = *inner;
    nested->as<model::SymbolGeometry>().children.pushBack(std::move(inner));
    const DrawObject& nestedRef = *nested;
    g.children.pushBack(std::move(member));
    g.children.pushBack(std::move(nested));

    // Twice as wide, three times as high, the top-left corner kept.
    RectangleTransform(symbol, {1000, 1000, 1200, 1100}, {1000, 1000, 1400, 1300});
    EXPECT_EQ(g.box, (Rect{1000, 1000, 1400, 1300}));
    // Left at the old size: LayoutSymbol tells a resized symbol by box and layoutBox differing in
    // size.
    EXPECT_EQ(g.layoutBox, (Rect{1000, 1000, 1200, 1100}));
    EXPECT_EQ(BoxOf(memberRef), (Rect{0, 0, 400, 300}));
    EXPECT_EQ(BoxOf(nestedRef), (Rect{200, 150, 400, 300}));
    // The nested symbol went from 100 × 50 to 200 × 150, and its own member takes the same factors
    // 2 and 3 about its 0.
    EXPECT_EQ(BoxOf(innerRef), (Rect{0, 0, 200, 150}));
}

} // namespace
} // namespace quillet::edit
