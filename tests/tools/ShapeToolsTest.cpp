// The shape tools driven by mouse messages in LogicalUnits (snapping off, 15 units a pixel): what
// each drag stores, the Shift constraints and their order against autoscroll, the refused
// shapes, the three stages of Arc and Pie, the bands on the view's pixels, the creation sequence
// with the current styles and its Undo, and running out of memory.

#include "tools/ShapeTools.h"

#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "support/FakeToolView.h"
#include "tools/MouseRouting.h"
#include "tools/ToolController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quillet::tools {
namespace {

using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;
using model::SelectionState;
using testing::FakeToolView;

// Calls the tools' mouse handlers directly with prepared ToolPoints, leaving out the routing, and
// reads the results from a fake view and its document. MakeTool builds a new tool for each test,
// with Arc and Pie sharing one class told apart by the object type. A tool keeps its state between
// calls, so press, move and release must go to the same object in that order; Arc and Pie need two
// more clicks before anything is created. The fixture's helpers build these gestures and check the
// result, and its TearDown demands that each one was finished. The last test goes through a
// ToolController instead.
std::unique_ptr<Tool> MakeTool(ToolId id) {
    switch (id) {
    case ToolId::Line:
        return std::make_unique<LineTool>();
    case ToolId::Rectangle:
        return std::make_unique<RectangleTool>();
    case ToolId::RoundedRect:
        return std::make_unique<RoundedRectTool>();
    case ToolId::Circle:
        return std::make_unique<CircleTool>();
    case ToolId::Arc:
        return std::make_unique<ArcTool>(ObjectType::Arc);
    case ToolId::Pie:
        return std::make_unique<ArcTool>(ObjectType::Pie);
    default:
        return nullptr;
    }
}

// The result becomes part of the test's name, which GoogleTest wants unique within a suite and
// made of letters and digits. An id added to a suite needs its own case here, since two falling
// through to Other would clash.
std::string ToolName(const ::testing::TestParamInfo<ToolId>& info) {
    switch (info.param) {
    case ToolId::Line:
        return "Line";
    case ToolId::Rectangle:
        return "Rectangle";
    case ToolId::RoundedRect:
        return "RoundedRect";
    case ToolId::Circle:
        return "Circle";
    case ToolId::Arc:
        return "Arc";
    case ToolId::Pie:
        return "Pie";
    default:
        return "Other";
    }
}

class ShapeToolsTest : public ::testing::Test {
protected:
    // Applies to all tests below: whether an object was made, refused or failed for lack of
    // memory, the drag must be closed and the mouse released.
    void TearDown() override {
        EXPECT_FALSE(view.toolDrag().active());
        EXPECT_FALSE(view.captured);
    }

    static ToolPoints At(Point p, bool shift = false) {
        ToolPoints t;
        // All three positions are the same, as if there were no grid to snap to and no edge to
        // clamp at; a test that needs them to differ cannot use this helper.
        t.snapped = t.clamped = t.unclamped = p;
        t.shift = shift;
        t.leftHeld = true;
        return t;
    }
    void move(Tool& tool, Point p, bool shift = false) { tool.mouseMove(view, At(p, shift)); }
    void press(Tool& tool, Point p) {
        // Tools get a move to the spot before the button goes down. It is sent without Shift, so a
        // constraint can only come from later moves.
        move(tool, p);
        tool.leftDown(view, At(p));
    }
    // The release carries a position of its own, which the tools must not use.
    void release(Tool& tool) { tool.leftUp(view, At({7, 7})); }
    void click(Tool& tool, Point p) {
        press(tool, p);
        release(tool);
    }
    void drag(Tool& tool, Point from, Point to, bool shift = false) {
        press(tool, from);
        // Shift goes with this move only, and the release comes without it. A constrained shape
        // must therefore be stored as the move left it, not worked out again at the release.
        move(tool, to, shift);
        EXPECT_NE(view.surface, view.blankSurface()) << "the band shows while dragging";
        release(tool);
    }

    // An object that is selected and whose creation is the undo record, to see a press discard both.
    DrawObject& selectedWithRecord() {
        DrawObject& o = *model::CreateObject(doc(), ObjectType::Rectangle);
        // Far from the coordinates the tests draw at. Making this object leaves the modified flag
        // and the change count at zero, which is why expectCreated can ask for exactly one change
        // even when this object is there too.
        o.as<model::BoxGeometry>().box = {5000, 5000, 6000, 6000};
        edit::SetSelected(view, o, true);
        edit::RecordCreated(view, o);
        return o;
    }

    // The creation sequence's trace: the new object at the front, the only one selected, its area
    // invalidated, the document changed once and the creation recorded; no band left behind.
    void expectCreated(std::size_t count) {
        ASSERT_EQ(doc().objects.size(), count);
        const DrawObject& o = doc().objects.front();
        EXPECT_EQ(doc().selectionState, SelectionState::One);
        EXPECT_EQ(doc().selectedObject, &o);
        EXPECT_EQ(edit::CountSelected(doc()), 1u);
        EXPECT_FALSE(view.objectAreas.empty());
        // The last area reported must be the new object's; earlier entries may come from other
        // objects, such as one the press deselected.
        EXPECT_EQ(view.objectAreas.back(), &o);
        EXPECT_EQ(doc().modified, 1);
        EXPECT_EQ(view.changes, 1);
        EXPECT_EQ(view.record.kind, edit::UndoKind::Created);
        EXPECT_EQ(view.surface, view.blankSurface());
    }

    model::DrawingDocument& doc() { return *view.doc; }

    FakeToolView view;
};

// ---- clicks ----

class ShapeClickTest : public ShapeToolsTest, public ::testing::WithParamInterface<ToolId> {};

TEST_P(ShapeClickTest, ClickWithoutDragMakesNothingAndLeavesNothingSelected) {
    DrawObject& earlier = selectedWithRecord();
    auto tool = MakeTool(GetParam());
    // Selection and record are lost at this press, not at the creation, so they are gone at the
    // end even though no shape came of it.
    press(*tool, {900, 900});
    EXPECT_TRUE(view.toolDrag().active());
    EXPECT_TRUE(view.captured);
    EXPECT_EQ(view.cursor, CursorKind::Cross);
    move(*tool, {900, 900}); // a move to where it already is is no drag
    release(*tool);

    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(&doc().objects.front(), &earlier);
    EXPECT_EQ(earlier.selected, 0);
    EXPECT_EQ(doc().selectionState, SelectionState::None);
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
    EXPECT_EQ(view.changes, 0);
    EXPECT_EQ(view.surface, view.blankSurface());
}

// Arc and Pie belong here too: without a drag they must not go on to their radial stages, or
// TearDown would find the drag still open.
INSTANTIATE_TEST_SUITE_P(AllShapes, ShapeClickTest,
                         ::testing::Values(ToolId::Line, ToolId::Rectangle, ToolId::RoundedRect,
                                           ToolId::Circle, ToolId::Arc, ToolId::Pie),
                         ToolName);

// ---- one-drag shapes ----

struct DragCase {
    const char* name;
    ToolId tool;
    Point from;
    Point to;
    bool shift;
    ObjectType type;
    Rect stored; // a Line's x1, y1, x2, y2; a box's left, top, right, bottom
};

class ShapeDragTest : public ShapeToolsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShapeDragTest, StoresTheShapeWithTheCurrentStyles) {
    const DragCase& c = GetParam();
    // Three different numbers, so that an index copied into the wrong field of the object would
    // show.
    doc().currentPen = 3;
    doc().currentFill = 2;
    doc().currentLineEndings = 4;
    auto tool = MakeTool(c.tool);
    // With Shift the longer side wins and the direction of the drag is kept: from (1000, 1000) to
    // (900, 700) the sides are 100 and 300, so the corner becomes (700, 700). A line snaps to a
    // direction instead: 100 across and 30 down becomes horizontal, 100 across and 60 down becomes
    // the diagonal to (100, 100).
    drag(*tool, c.from, c.to, c.shift);
    EXPECT_EQ(view.cursor, CursorKind::Cross);

    expectCreated(1);
    const DrawObject& o = doc().objects.front();
    ASSERT_EQ(o.type, c.type);
    EXPECT_EQ(o.pen, 3);
    if (c.type == ObjectType::Line) {
        const auto& g = o.as<model::LineGeometry>();
        // A line keeps its ends in the order drawn, so they are compared as they are and not as a
        // normalised box. It takes the line endings but no fill; for the box shapes it is the
        // other way round.
        EXPECT_EQ((Rect{g.p1.x, g.p1.y, g.p2.x, g.p2.y}), c.stored);
        EXPECT_EQ(o.lineEndings, 4);
        EXPECT_EQ(o.fill, 0);
    } else {
        EXPECT_EQ(o.as<model::BoxGeometry>().box, c.stored);
        EXPECT_EQ(o.fill, 2);
        EXPECT_EQ(o.lineEndings, 0);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Drags, ShapeDragTest, ::testing::Values(
    //       name                     tool                  from          to            Shift  stored type              stored
    DragCase{"LineKeepsDragOrder",    ToolId::Line,        {100, 100},   {50, 40},     false, ObjectType::Line,        {100, 100, 50, 40}},
    DragCase{"RectangleNormalised",   ToolId::Rectangle,   {100, 100},   {50, 40},     false, ObjectType::Rectangle,   {50, 40, 100, 100}},
    DragCase{"RoundedRectNormalised", ToolId::RoundedRect, {100, 100},   {50, 40},     false, ObjectType::RoundedRect, {50, 40, 100, 100}},
    DragCase{"CircleNormalised",      ToolId::Circle,      {300, 0},     {0, 120},     false, ObjectType::Circle,      {0, 0, 300, 120}},
    DragCase{"RectangleOfZeroWidth",  ToolId::Rectangle,   {900, 900},   {900, 1440},  false, ObjectType::Rectangle,   {900, 900, 900, 1440}},
    DragCase{"LineVertical",          ToolId::Line,        {1000, 1000}, {1000, 1500}, false, ObjectType::Line,        {1000, 1000, 1000, 1500}},
    DragCase{"ShiftCircle",           ToolId::Circle,      {0, 0},       {300, 120},   true,  ObjectType::Circle,      {0, 0, 300, 300}},
    DragCase{"ShiftSquareUpLeft",     ToolId::Rectangle,   {1000, 1000}, {900, 700},   true,  ObjectType::Rectangle,   {700, 700, 1000, 1000}},
    DragCase{"ShiftRoundedSquare",    ToolId::RoundedRect, {0, 0},       {100, 30},    true,  ObjectType::RoundedRect, {0, 0, 100, 100}},
    DragCase{"ShiftLineHorizontal",   ToolId::Line,        {1000, 1000}, {1100, 1030}, true,  ObjectType::Line,        {1000, 1000, 1100, 1000}},
    DragCase{"ShiftLineDiagonal",     ToolId::Line,        {0, 0},       {100, 60},    true,  ObjectType::Line,        {0, 0, 100, 100}}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(ShapeToolsTest, TheDragEndsAtTheLastMoveAndEachMoveReplacesTheBand) {
    RectangleTool tool;
    press(tool, {1500, 1500});
    move(tool, {3000, 3000});
    // Smaller across and larger down than the move before, so a tool that kept the largest extent
    // would store 3000 as the right edge. Using the release at (7, 7) would put the box on the
    // other side of the press.
    move(tool, {2000, 4500});
    release(tool);
    expectCreated(1);
    EXPECT_EQ(doc().objects.front().as<model::BoxGeometry>().box, (Rect{1500, 1500, 2000, 4500}));
}

// Rectangle squares the point before autoscroll follows it; Circle lets autoscroll follow the mouse
// and squares after.
TEST_F(ShapeToolsTest, AutoscrollFollowsTheSquareForBoxesAndTheMouseForCircles) {
    view.client = {0, 0, 100, 100}; // 1500 units each way in view
    using Scroll = FakeToolView::Scroll;
    RectangleTool rectangle;
    press(rectangle, {1000, 1000});
    // The sides are 400 and 1000, so the square's corner is (2000, 2000), which is 500 past the
    // edge at 1500 both ways, although the mouse itself has left the view only downwards.
    move(rectangle, {1400, 2000}, true);
    EXPECT_EQ(view.scrolls, (std::vector<Scroll>{{Axis::Horizontal, 500}, {Axis::Vertical, 500}}));
    release(rectangle);

    // Cleared so that the next comparison sees the circle's scrolling alone.
    view.scrolls.clear();
    CircleTool circle;
    press(circle, {1000, 1000});
    move(circle, {1400, 2000}, true);
    // Here the position used is the mouse's (1400, 2000): 1400 is still inside, so nothing scrolls
    // sideways. The stored box is nevertheless the full square, checked below.
    EXPECT_EQ(view.scrolls, (std::vector<Scroll>{{Axis::Vertical, 500}}));
    release(circle);
    ASSERT_EQ(doc().objects.size(), 2u);
    EXPECT_EQ(doc().objects.front().as<model::BoxGeometry>().box, (Rect{1000, 1000, 2000, 2000}));
}

// ---- Arc and Pie ----

struct ArcCase {
    const char* name;
    ObjectType type;
    Point from;
    Point to;
    bool shift;
    Point startClick;
    Point endClick;
    Rect box;
    // Half of each side with the fraction dropped: a box of 101 by 51 from (0, 0) gives (50, 25),
    // whichever corner the drag began at.
    Point centre;
};

class ArcStagesTest : public ShapeToolsTest, public ::testing::WithParamInterface<ArcCase> {};

// Follows one tool through its stages. Releasing the first drag fixes the ellipse and its centre,
// the first click gives the start point, the second gives the end point, and only then is an
// object created. Capture and drag stay in force between the clicks although the button is up.
TEST_P(ArcStagesTest, DragThenTwoClicksStoreTheBoxAndBothRadialPoints) {
    const ArcCase& c = GetParam();
    doc().currentPen = 5;
    doc().currentFill = 6;
    ArcTool tool(c.type);
    press(tool, c.from);
    move(tool, c.to, c.shift);
    release(tool);
    ASSERT_EQ(tool.stage(), ArcTool::Stage::StartRadial);
    EXPECT_EQ(tool.centre(), c.centre);
    EXPECT_TRUE(view.toolDrag().active());
    EXPECT_TRUE(view.captured);
    EXPECT_NE(view.surface, view.blankSurface()) << "the guide ellipse and the centre line";

    click(tool, c.startClick);
    ASSERT_EQ(tool.stage(), ArcTool::Stage::EndRadial);
    // Nothing may reach the document before the last click, so a half-finished arc needs no
    // undoing.
    EXPECT_TRUE(doc().objects.empty());
    press(tool, c.endClick); // a press in the radial stages starts nothing
    EXPECT_EQ(tool.stage(), ArcTool::Stage::EndRadial);
    // The release moves the stage on, and it too carries (7, 7); the stored point must still be
    // where the click was pressed.
    release(tool);

    EXPECT_EQ(tool.stage(), ArcTool::Stage::Idle);
    expectCreated(1);
    const DrawObject& o = doc().objects.front();
    ASSERT_EQ(o.type, c.type);
    const auto& g = o.as<model::ArcGeometry>();
    EXPECT_EQ(g.box, c.box);
    // Stored exactly as clicked and not moved onto the ellipse: (200, 10) lies outside a box that
    // ends at 101. Two equal clicks are accepted as well.
    EXPECT_EQ(g.start, c.startClick);
    EXPECT_EQ(g.end, c.endClick);
    EXPECT_EQ(o.pen, 5);
    EXPECT_EQ(o.fill, 6);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arcs, ArcStagesTest, ::testing::Values(
    //      name                     type              from          to            Shift  start click   end click     box                       centre
    ArcCase{"OddBoxCentreTruncates", ObjectType::Arc, {0, 0},       {101, 51},    false, {200, 10},    {10, 200},    {0, 0, 101, 51},          {50, 25}},
    ArcCase{"DraggedUpLeft",         ObjectType::Arc, {101, 51},    {0, 0},       false, {200, 10},    {10, 200},    {0, 0, 101, 51},          {50, 25}},
    ArcCase{"SameRadialClicks",      ObjectType::Arc, {3000, 3000}, {6000, 4500}, false, {7000, 3000}, {7000, 3000}, {3000, 3000, 6000, 4500}, {4500, 3750}},
    ArcCase{"ShiftCirclePie",        ObjectType::Pie, {3000, 3000}, {3600, 3150}, true,  {4000, 3300}, {3300, 2000}, {3000, 3000, 3600, 3600}, {3300, 3300}}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(ShapeToolsTest, AnArcFlatInOneDirectionIsRefusedAtTheEllipse) {
    DrawObject& earlier = selectedWithRecord();
    ArcTool tool(ObjectType::Arc);
    press(tool, {900, 900});
    // The same drag as the zero-width Rectangle row, which does create an object. An arc is turned
    // down at the first release, before the radial stages, but the press has already cleared the
    // selection and the record.
    move(tool, {900, 1440});
    release(tool);
    EXPECT_EQ(tool.stage(), ArcTool::Stage::Idle);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(earlier.selected, 0);
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
    EXPECT_EQ(view.surface, view.blankSurface());
}

TEST_F(ShapeToolsTest, ADoubleClickStartsAnArcLikeAPress) {
    ArcTool tool(ObjectType::Pie);
    move(tool, {1000, 1000});
    // A quick second click reaches the tool as a double click with no press of its own, so
    // ignoring it would lose the start of a drag. The release that follows without a move returns
    // the tool to Idle.
    tool.leftDoubleClick(view, At({1000, 1000}));
    EXPECT_EQ(tool.stage(), ArcTool::Stage::Ellipse);
    release(tool);
    EXPECT_EQ(tool.stage(), ArcTool::Stage::Idle);
    EXPECT_EQ(view.surface, view.blankSurface());
}

// ---- Undo and memory ----

TEST_F(ShapeToolsTest, UndoTakesTheCreationBackAndGivenAgainRedoesIt) {
    // The rectangle stays in the document throughout, so the undo must take away the new line and
    // nothing else.
    selectedWithRecord();
    LineTool tool;
    drag(tool, {100, 100}, {50, 40});
    expectCreated(2);

    edit::UndoCommand(view);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(doc().objects.front().type, ObjectType::Rectangle);

    edit::UndoCommand(view);
    ASSERT_EQ(doc().objects.size(), 2u);
    // Fetched from the front of the list again after the redo; both the drag order of the ends and
    // the selection must have come back.
    const DrawObject& again = doc().objects.front();
    ASSERT_EQ(again.type, ObjectType::Line);
    EXPECT_EQ(again.as<model::LineGeometry>().p1, (Point{100, 100}));
    EXPECT_EQ(again.as<model::LineGeometry>().p2, (Point{50, 40}));
    EXPECT_EQ(doc().selectedObject, &again);
}

class ShapeMemoryTest : public ShapeToolsTest, public ::testing::WithParamInterface<ToolId> {};

TEST_P(ShapeMemoryTest, OutOfMemoryLeavesTheDocumentUnchanged) {
    DrawObject& earlier = selectedWithRecord();
    view.prompts.answer(platform::PromptAnswer::Ok);
    view.memory.exhausted = true;
    auto tool = MakeTool(GetParam());
    press(*tool, {1000, 1000});
    move(*tool, {2000, 2000});
    release(*tool);
    // An arc asks for its object only at the second click, so the gesture has to be completed for
    // the shortage to be met. One question is expected in all, the same as for a single drag.
    if (GetParam() == ToolId::Arc) {
        click(*tool, {3000, 1000});
        click(*tool, {1000, 3000});
    }
    ASSERT_EQ(view.prompts.questions().size(), 1u);
    const auto& q = view.prompts.questions()[0];
    EXPECT_EQ(q.caption, "Quillet");
    EXPECT_EQ(q.text, "Out Of Memory");
    EXPECT_EQ(q.buttons, platform::PromptButtons::Ok);
    EXPECT_EQ(q.icon, platform::PromptIcon::Stop);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(&doc().objects.front(), &earlier);
    EXPECT_EQ(doc().selectionState, SelectionState::None);
    // The failed creation does not bring back what the press discarded: the earlier object stays,
    // but unselected and without its record.
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(view.changes, 0);
    EXPECT_EQ(view.surface, view.blankSurface());
}

// One shape that is finished by a single drag and one that goes through stages, since they reach
// the creation by different ways.
INSTANTIATE_TEST_SUITE_P(DragAndArc, ShapeMemoryTest, ::testing::Values(ToolId::Rectangle, ToolId::Arc),
                         ToolName);

// The window's controller holds a tool for each shape, reached through the routing.
TEST_F(ShapeToolsTest, TheControllerHoldsEveryShapeTool) {
    ToolController tools;
    for (ToolId id :
         {ToolId::Line, ToolId::Rectangle, ToolId::RoundedRect, ToolId::Circle, ToolId::Arc, ToolId::Pie}) {
        EXPECT_NE(tools.tool(id), nullptr) << static_cast<int>(id);
    }
    view.active = ToolId::Circle;
    // Handed to the controller with no move ahead of the press, unlike the press helper. All three
    // messages must reach the same CircleTool, as the press position it keeps is needed for the
    // box.
    tools.dispatch(ToolId::Circle, view, MouseEvent::LeftDown, At({1500, 1500}));
    tools.dispatch(ToolId::Circle, view, MouseEvent::Move, At({3000, 3000}));
    tools.dispatch(ToolId::Circle, view, MouseEvent::LeftUp, At({3000, 3000}));
    expectCreated(1);
    EXPECT_EQ(doc().objects.front().type, ObjectType::Circle);
}

} // namespace
} // namespace quillet::tools
