// The layout of a symbol's fresh content: its orientation applied, then fitted to the object,
// which was either never resized since its last layout or resized.

#include "edit/LayoutSymbol.h"

#include "model/DrawObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillet::edit {
namespace {

using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;

struct Case {
    const char* name;
    std::uint16_t orientation;
    Rect box, layoutBox; // before the layout
    Rect expectedBox, expectedLayoutBox;
    Rect member; // the content's rectangle afterwards
    Point lineStart, lineEnd;
    std::uint16_t nestedOrientation;
};

// The content: 400 × 100, a Rectangle filling it, a Line from its top-left to its bottom-right
// corner and a nested symbol at its right end; naturalBox at the object's corner (1000, 2000).
TEST(LayoutSymbolTest, TheOrientationIsAppliedAndTheContentFitsTheObject) {
    const Case cases[] = {
        {"orientation 0, not resized",
         0,
         {1000, 2000, 1100, 2100},
         {500, 500, 600, 600},
         {1000, 2000, 1400, 2100},
         {1000, 2000, 1400, 2100},
         {0, 0, 400, 100},
         {0, 0},
         {400, 100},
         0},
        // Turned clockwise about (200, 50): (x, y) -> (250 - y, x - 150), then moved by (-150, 150).
        {"orientation 4, not resized",
         4,
         {1000, 2000, 1400, 2100},
         {1000, 2000, 1400, 2100},
         {1000, 2000, 1100, 2400},
         {1000, 2000, 1100, 2400},
         {0, 0, 100, 400},
         {100, 0},
         {0, 400},
         4},
        // Then mirrored top to bottom about (50, 200).
        {"orientation 5, not resized",
         5,
         {1000, 2000, 1400, 2100},
         {1000, 2000, 1400, 2100},
         {1000, 2000, 1100, 2400},
         {1000, 2000, 1100, 2400},
         {0, 0, 100, 400},
         {100, 400},
         {0, 0},
         5},
        // Resized to 200 × 800 since the last layout gave 100 × 400: the box stays, the turned
        // content is scaled into it, twice as wide and twice as high.
        {"orientation 4, resized",
         4,
         {1000, 2000, 1200, 2800},
         {1000, 2000, 1100, 2400},
         {1000, 2000, 1200, 2800},
         {1000, 2000, 1100, 2400},
         {0, 0, 200, 800},
         {200, 0},
         {0, 800},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawObject symbol(ObjectType::Symbol);
        auto& g = symbol.as<model::SymbolGeometry>();
        g.box = c.box;
        g.layoutBox = c.layoutBox;
        g.naturalBox = {1000, 2000, 1400, 2100};
        g.orientation = c.orientation;
        g.children.pushBack(MakeObject(ObjectType::Rectangle));
        g.children.back().as<model::BoxGeometry>().box = {0, 0, 400, 100};
        g.children.pushBack(MakeObject(ObjectType::Line));
        g.children.back().as<model::LineGeometry>() = {{0, 0}, {400, 100}};
        g.children.pushBack(MakeObject(ObjectType::Symbol));
        g.children.back().as<model::SymbolGeometry>().box = {300, 0, 400, 100};

        LayoutSymbol(symbol);

        EXPECT_EQ(g.box, c.expectedBox);
        EXPECT_EQ(g.layoutBox, c.expectedLayoutBox);
        EXPECT_EQ(g.orientation, c.orientation);
        EXPECT_EQ(g.children.at(0).as<model::BoxGeometry>().box, c.member);
        EXPECT_EQ(g.children.at(1).as<model::LineGeometry>().p1, c.lineStart);
        EXPECT_EQ(g.children.at(1).as<model::LineGeometry>().p2, c.lineEnd);
        EXPECT_EQ(g.children.at(2).as<model::SymbolGeometry>().orientation, c.nestedOrientation);
    }
}

} // namespace
} // namespace quillet::edit
