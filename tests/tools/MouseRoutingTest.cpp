// Mouse routing as the tools see it: the points each tool is handed, the ruler marks, the end of an
// in-place edit, the right button, autoscroll and the Shift constraints.
#include "tools/MouseRouting.h"
#include "tools/ToolController.h"

#include "support/FakeToolView.h"

#include <gtest/gtest.h>

namespace quillet::tools {
namespace {

using testing::FakeToolView;

// A tool that writes what it was handed into the view's call log.
class LoggingTool final : public Tool {
public:
    std::vector<ToolPoints> seen;
    void mouseMove(ToolView& v, const ToolPoints& p) override { log(v, "move", p); }
    void leftDown(ToolView& v, const ToolPoints& p) override { log(v, "down", p); }
    void leftUp(ToolView& v, const ToolPoints& p) override { log(v, "up", p); }
    void rightDown(ToolView& v, const ToolPoints& p) override { log(v, "right", p); }

private:
    void log(ToolView& v, const char* what, const ToolPoints& p) {
        static_cast<FakeToolView&>(v).calls.push_back(std::string("tool ") + what);
        seen.push_back(p);
    }
};

class RoutingTest : public ::testing::Test {
protected:
    FakeToolView view;
    ToolController tools;
    RoutingTest() {
        view.client = {0, 0, 400, 300};
        view.originLimit[0] = view.originLimit[1] = 4000;
        view.doc->snapToGrid = 1; // as a new drawing has it
    }
    LoggingTool* tool(ToolId id) {
        auto t = std::make_unique<LoggingTool>();
        LoggingTool* raw = t.get();
        tools.setTool(id, std::move(t));
        return raw;
    }
    void Send(MouseEvent kind, int x, int y, bool shift = false) {
        RouteViewMouse(view, tools, MouseMessage{kind, {x, y}, shift, false, kind == MouseEvent::LeftDown});
    }
};

TEST_F(RoutingTest, RulerClicksAndClicksOffThePageReachTheToolAtThePageEdge) {
    view.doc->rulerShown = 1;
    LoggingTool* pointer = tool(ToolId::Pointer);
    Send(MouseEvent::LeftDown, 5, 10);      // both ruler strips: left of and above the page
    Send(MouseEvent::LeftDown, 2000, 1500); // right of and below the page
    ASSERT_EQ(pointer->seen.size(), 2u);
    EXPECT_EQ(pointer->seen[0].clamped, (model::Point{0, 0}));
    EXPECT_EQ(pointer->seen[0].snapped, (model::Point{0, 0}));
    EXPECT_EQ(pointer->seen[1].clamped, (model::Point{12240, 15840}));
    EXPECT_TRUE(pointer->seen[0].leftHeld);

    // The polygon tools also get the point as mapped, before clamping.
    view.active = ToolId::Polygon;
    LoggingTool* polygon = tool(ToolId::Polygon);
    Send(MouseEvent::LeftDown, 5, 10);
    ASSERT_EQ(polygon->seen.size(), 1u);
    EXPECT_EQ(polygon->seen[0].unclamped, (model::Point{(5 - 24) * 15, (10 - 24) * 15}));
    EXPECT_EQ(polygon->seen[0].snapped, (model::Point{0, 0}));
}

// Mouse points are never negative; a text box dragged past the page's left or top edge is, and its
// coordinates snap with the same division, which truncates toward zero.
TEST(GridSnap, NegativeCoordinatesSnapWithTheDivisionTruncatingTowardZero) {
    const struct {
        int v;
        int snapped;
    } cases[] = {{-44, 0}, {-45, 0}, {-134, 0}, {-135, -90}, {-180, -90}, {-225, -180}};
    for (const auto& c : cases) {
        EXPECT_EQ(SnapToGrid(c.v), c.snapped) << c.v;
    }
}

TEST_F(RoutingTest, SnappingRoundsToNinetyAfterClamping) {
    EXPECT_EQ(SnapToGrid(44), 0);
    EXPECT_EQ(SnapToGrid(45), 90);
    EXPECT_EQ(SnapToGrid(12240), 12240);
    EXPECT_EQ(SnapToGrid(15840), 15840);
    EXPECT_EQ(SnapToGrid(12200), 12240); // beyond a page edge that is no multiple of 90

    view.doc->snapToGrid = 1;
    view.active = ToolId::Line;
    LoggingTool* line = tool(ToolId::Line);
    view.doc->originX = 29; // device x 1 is LogicalUnit 44
    view.doc->originY = 30; // device y 1 is LogicalUnit 45
    Send(MouseEvent::LeftDown, 1, 1);
    ASSERT_EQ(line->seen.size(), 1u);
    EXPECT_EQ(line->seen[0].snapped, (model::Point{0, 90}));
    // The Line tool is handed only the snapped point.
    EXPECT_EQ(line->seen[0].clamped, line->seen[0].snapped);
    EXPECT_EQ(line->seen[0].unclamped, line->seen[0].snapped);

    view.doc->snapToGrid = 0;
    Send(MouseEvent::LeftDown, 1, 1);
    EXPECT_EQ(line->seen[1].snapped, (model::Point{44, 45}));
}

TEST_F(RoutingTest, MovesCarryTheRulerMarksRaisedToTheOrigin) {
    view.doc->rulerShown = 1;
    view.doc->originX = 300;
    view.doc->originY = 600;
    tool(ToolId::Pointer);
    Send(MouseEvent::Move, 2, 2); // in the ruler corner: clamps to 0, below the origin
    Send(MouseEvent::Move, 34, 44);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hide", "show 300,600", "tool move", "hide",
                                                    "show 450,900", "tool move"}));
    // Presses leave the marks alone and end an in-place edit before the tool sees them.
    view.calls.clear();
    Send(MouseEvent::LeftDown, 34, 44);
    Send(MouseEvent::LeftUp, 34, 44);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"end edit", "tool down", "tool up"}));
}

TEST_F(RoutingTest, RightPressReturnsToThePointerUnlessADragHoldsTheCapture) {
    LoggingTool* line = tool(ToolId::Line);
    view.active = ToolId::Line;
    view.toolDrag().setActive(true);
    Send(MouseEvent::RightDown, 50, 50);
    EXPECT_EQ(view.active, ToolId::Line);
    view.toolDrag().setActive(false);
    Send(MouseEvent::RightDown, 50, 50);
    EXPECT_EQ(view.active, ToolId::Pointer);
    EXPECT_EQ(line->seen.size(), 2u); // the tool saw both presses

    // The ArrowHandle tool holds no capture and goes back at every press; tools not yet in the
    // program go back too.
    view.active = ToolId::ArrowHandle;
    view.toolDrag().setActive(true);
    Send(MouseEvent::RightDown, 50, 50);
    EXPECT_EQ(view.active, ToolId::Pointer);
    view.toolDrag().setActive(false);
    view.active = ToolId::Bezier;
    Send(MouseEvent::RightDown, 50, 50);
    EXPECT_EQ(view.active, ToolId::Pointer);

    EXPECT_FALSE(RightPressSelectsPointer(ToolId::Pointer, false));
    for (int t = 1; t <= 12; ++t) {
        EXPECT_TRUE(RightPressSelectsPointer(static_cast<ToolId>(t), false));
        EXPECT_FALSE(RightPressSelectsPointer(static_cast<ToolId>(t), true));
    }
}

TEST_F(RoutingTest, AToolNumberBeyondThePaletteGetsNothing) {
    LoggingTool* pointer = tool(ToolId::Pointer);
    view.active = static_cast<ToolId>(14);
    Send(MouseEvent::LeftDown, 50, 50);
    Send(MouseEvent::RightDown, 50, 50);
    EXPECT_TRUE(pointer->seen.empty());
    EXPECT_EQ(static_cast<int>(view.active), 14);
}

TEST_F(RoutingTest, AutoscrollScrollsTowardsThePointAndPostsAMoveUntilTheLimit) {
    // A 400 × 300 client at 96 pixels per inch without rulers shows 0 … 6000 × 0 … 4500.
    AutoScrollToPoint(view, {3000, 2000});
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.posted, 0);

    AutoScrollToPoint(view, {6100, 2000});
    EXPECT_EQ(view.calls, (std::vector<std::string>{"h100"}));
    EXPECT_EQ(view.doc->originX, 100);
    EXPECT_EQ(view.posted, 1);

    view.calls.clear();
    AutoScrollToPoint(view, {50, 4600}); // left of the origin and below the bottom
    EXPECT_EQ(view.calls, (std::vector<std::string>{"h-50", "v100"}));
    EXPECT_EQ(view.posted, 2);

    // At the limit nothing moves and nothing is posted, so the scrolling stops.
    view.doc->originX = 4000;
    view.doc->originY = 4000;
    view.posted = 0;
    AutoScrollToPoint(view, {11000, 9000});
    EXPECT_EQ(view.posted, 0);
    // When the point lies outside vertically, that scroll decides even if the other one moved.
    view.doc->originX = 100;
    AutoScrollToPoint(view, {20, 9000});
    EXPECT_EQ(view.doc->originX, 20);
    EXPECT_EQ(view.posted, 0);
    AutoScrollToPoint(view, {0, 5000});
    EXPECT_EQ(view.posted, 1);
}

TEST(ConstraintTest, ShiftMakesSquaresAndStraightLines) {
    const model::Point origin{0, 0};
    auto square = [&](model::Point p, bool shift = true) {
        ConstrainSquare(origin, p, shift);
        return p;
    };
    auto line = [&](model::Point p, bool shift = true) {
        ConstrainLine(origin, p, shift);
        return p;
    };
    EXPECT_EQ(square({100, 30}), (model::Point{100, 100}));
    EXPECT_EQ(line({100, 30}), (model::Point{100, 0}));
    EXPECT_EQ(line({100, 60}), (model::Point{100, 100}));
    EXPECT_EQ(square({-30, 100}), (model::Point{-100, 100}));
    EXPECT_EQ(line({-20, -100}), (model::Point{0, -100}));
    EXPECT_EQ(line({100, -50}), (model::Point{100, -100})); // a tie is diagonal
    EXPECT_EQ(line({-50, 100}), (model::Point{-100, 100}));
    // Points on an axis and Shift up leave the point alone.
    EXPECT_EQ(square({0, 70}), (model::Point{0, 70}));
    EXPECT_EQ(line({70, 0}), (model::Point{70, 0}));
    EXPECT_EQ(square({100, 30}, false), (model::Point{100, 30}));
    EXPECT_EQ(line({100, 30}, false), (model::Point{100, 30}));

    const model::Point anchor{1000, 2000};
    model::Point p{1100, 2030};
    ConstrainSquare(anchor, p, true);
    EXPECT_EQ(p, (model::Point{1100, 2100}));
}

} // namespace
} // namespace quillet::tools
