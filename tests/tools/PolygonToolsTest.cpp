// The polygon and curve tools and the ArrowHandle tool, driven through the mouse routing of a
// window's tool controller (snapping off, rulers hidden, 15 units a pixel): the vertices each
// ending gives, the freehand points, the bound on a collection, the created object's styles,
// selection and undo record, and vertex insertion and removal.

#include "tools/PolygonTools.h"
#include "tools/ArrowHandleTool.h"

#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/Prompter.h"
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
using testing::FakeToolView;

// Feeds scripted mouse messages to a tool through RouteViewMouse and then checks what the
// document, the fake view and the undo record hold. The free functions build lists of Steps, run
// makes a tool active and hands each Step to send, and an open collection lives on between
// messages, so the order of the steps matters. The view and the controller belong to the fixture
// and last for one test. Logical coordinates are divided by this constant on the way in, so test
// points are multiples of 15: 450 goes in as pixel 30, but so would 460, and the 10 units would be
// lost.
constexpr int kUnitsPerPixel = 15;

// The casts are needed because brace initialisation refuses to narrow an int. Values must fit 16
// bits; the largest that FreehandPoints(50) passes is 1500 + 30 * 50 = 3000.
constexpr Point P(int x, int y) {
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// One mouse message at a logical point, or at a device point when device is set.
struct Step {
    MouseEvent kind;
    int x;
    int y;
    bool device = false;
};

// The Move ahead of the press puts the pointer at the click's position first, so the press and the
// release happen where it already is and the click contains no drag.
std::vector<Step> Click(int x, int y) {
    return {{MouseEvent::Move, x, y}, {MouseEvent::LeftDown, x, y}, {MouseEvent::LeftUp, x, y}};
}
// A double click arrives as a whole click followed by LeftDoubleClick in place of the second
// press, then the second release. The tool therefore sees the same position several times, and the
// expected lists hold it once.
std::vector<Step> DoubleClick(int x, int y) {
    return {{MouseEvent::Move, x, y},
            {MouseEvent::LeftDown, x, y},
            {MouseEvent::LeftUp, x, y},
            {MouseEvent::LeftDoubleClick, x, y},
            {MouseEvent::LeftUp, x, y}};
}
// Press at (0, 0), drag to (900, 0), release, then click at (900, 900).
std::vector<Step> TwoSegments() {
    // Leaves the collection open with the button up: the drag gives the first segment and the
    // click the second. Callers append the ending they want to test, or go on sending to the open
    // collection.
    std::vector<Step> s{{MouseEvent::Move, 0, 0},
                        {MouseEvent::LeftDown, 0, 0},
                        {MouseEvent::Move, 900, 0},
                        {MouseEvent::LeftUp, 900, 0}};
    for (const Step& c : Click(900, 900)) {
        s.push_back(c);
    }
    return s;
}
// Takes its first list by value, so the caller's list stays as it was and the steps of b run after
// those of a.
std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PolygonToolsTest : public ::testing::Test {
protected:
    // Second entries of their tables, so that an index that fell back to a default would show.
    void SetUp() override {
        // These two entries take the first place in each table, so the different ones added next
        // get index 2. If an index were not 2, the fatal assertions below would keep the test body
        // from running.
        model::FindOrAddPen(doc(), 0, 0, 0, 0, 0);
        model::FindOrAddBrush(doc(), 0, 0, 0, 0, 0);
        doc().currentPen = *model::FindOrAddPen(doc(), 0, 0, 255, 0, 0);
        doc().currentFill = *model::FindOrAddBrush(doc(), 0, 3, 0, 128, 0);
        ASSERT_EQ(doc().currentPen, 2);
        ASSERT_EQ(doc().currentFill, 2);
    }
    // Holds for every test on this fixture, so a test that presses the button must also finish the
    // gesture, even when its own checks are done before the release.
    void TearDown() override { EXPECT_FALSE(view.toolDrag().active()); }

    model::DrawingDocument& doc() { return *view.doc; }

    void send(const Step& s) {
        MouseMessage m;
        m.kind = s.kind;
        // Device steps pass through untouched, which lets a test name single pixels or a spot
        // outside the view; the others are converted with integer division.
        m.device = s.device ? platform::Point{s.x, s.y}
                            : platform::Point{s.x / kUnitsPerPixel, s.y / kUnitsPerPixel};
        // Only a release reports the left button as up. Moves between two clicks, and moves that
        // merely hover, therefore arrive with it marked as held.
        m.left = s.kind != MouseEvent::LeftUp;
        RouteViewMouse(view, tools, m);
    }
    void run(ToolId tool, const std::vector<Step>& steps) {
        // Set once before the steps, not before each, so a tool change caused by one of them stays
        // visible to the checks. Calling run again with the same tool carries on a collection that
        // is still open.
        view.active = tool;
        for (const Step& s : steps) {
            send(s);
        }
    }

    std::size_t objectCount() {
        std::size_t n = 0;
        for ([[maybe_unused]] const DrawObject& o : doc().objects) {
            ++n;
        }
        return n;
    }
    DrawObject& front() { return *doc().objects.begin(); }

    DrawObject& pointList(ObjectType type, std::vector<Point> points) {
        DrawObject& o = *model::CreateObject(doc(), type);
        auto& g = o.as<model::PointListGeometry>();
        // The bounds have to be taken before the next line moves the vector away; the other way
        // round they would be worked out from a moved-from list.
        g.box = PointListBounds(points);
        g.points = std::move(points);
        edit::SetSelected(view, o, true);
        return o;
    }

    // The object the last collection made: front-most, the only one selected, the current styles,
    // the document changed once and its creation the undo record.
    void expectCreated(ObjectType type, const std::vector<Point>& points) {
        ASSERT_EQ(objectCount(), 1u);
        const DrawObject& o = front();
        EXPECT_EQ(o.type, type);
        EXPECT_EQ(o.as<model::PointListGeometry>().points, points);
        EXPECT_EQ(o.as<model::PointListGeometry>().box, PointListBounds(points));
        EXPECT_EQ(o.fill, doc().currentFill);
        EXPECT_EQ(o.pen, doc().currentPen);
        EXPECT_EQ(doc().selectionState, model::SelectionState::One);
        EXPECT_EQ(doc().selectedObject, &o);
        // A collection of many messages counts as one change: the count would be higher if single
        // vertices were reported as they were fixed.
        EXPECT_EQ(view.changes, 1);
        EXPECT_EQ(doc().modified, 1);
        EXPECT_EQ(view.record.kind, edit::UndoKind::Created);
        EXPECT_FALSE(view.captured);
        EXPECT_EQ(view.cursor, CursorKind::Cross);
    }
    void expectNothingMade() {
        EXPECT_EQ(objectCount(), 0u);
        EXPECT_EQ(doc().selectionState, model::SelectionState::None);
        EXPECT_EQ(view.changes, 0);
        EXPECT_FALSE(view.captured);
        EXPECT_EQ(view.areas.size(), 1u); // the bands' area repainted
    }

    FakeToolView view;
    ToolController tools;
};

struct CollectionCase {
    std::string name;
    ToolId tool;
    std::vector<Step> steps;
    // Compared only when points is not empty; in the other rows it just fills the place.
    ObjectType type;
    std::vector<Point> points; // empty: nothing is made
};

class CollectionTest : public PolygonToolsTest, public ::testing::WithParamInterface<CollectionCase> {};

// An empty list in the row selects the check that the document was left alone, so a row cannot ask
// for an object without points.
TEST_P(CollectionTest, MakesThePointsItsEndingGives) {
    const CollectionCase& c = GetParam();
    run(c.tool, c.steps);
    if (c.points.empty()) {
        expectNothingMade();
    } else {
        expectCreated(c.type, c.points);
    }
}

std::vector<Step> FreehandMoves(int count) {
    std::vector<Step> s{{MouseEvent::Move, 1500, 1500}, {MouseEvent::LeftDown, 1500, 1500}};
    for (int i = 1; i <= count; ++i) {
        // Each move goes two pixels to the right, so no position repeats the one before it and
        // each must give a point. The height cycles through seven values: i = 6 gives 1590 and i =
        // 7 is back at 1500.
        s.push_back({MouseEvent::Move, 1500 + 30 * i, 1500 + 15 * (i % 7)});
    }
    // Released far from the last move on purpose: FreehandPoints has no (0, 0), so a tool that
    // took the release's position as a point would fail.
    s.push_back({MouseEvent::LeftUp, 0, 0});
    return s;
}
std::vector<Point> FreehandPoints(int count) {
    std::vector<Point> p{P(1500, 1500)};
    for (int i = 1; i <= count; ++i) {
        p.push_back(P(1500 + 30 * i, 1500 + 15 * (i % 7)));
    }
    return p;
}

// A closing click on (0, 0) must not store that vertex twice, for Polygon and Segment alike. The
// click outside uses device pixels, because logical 900 would be pixel 60; it ends the collection
// with the three vertices already there. In the repeated position row four messages at (600, 300)
// come before the double click or in it, yet one point results, and the trailing double click must
// leave the new curve selected and its undo record in place. Rows without points never leave their
// starting position.
INSTANTIATE_TEST_SUITE_P(
    Tools, CollectionTest,
    ::testing::Values(
        CollectionCase{"DoubleClickAddsItsPoint",
                       ToolId::Polygon,
                       Then(TwoSegments(), DoubleClick(0, 900)),
                       ObjectType::Polygon,
                       {P(0, 0), P(900, 0), P(900, 900), P(0, 900)}},
        CollectionCase{"ClickOnFirstVertexClosesWithoutRepeatingIt",
                       ToolId::Polygon,
                       Then(TwoSegments(), Click(0, 0)),
                       ObjectType::Polygon,
                       {P(0, 0), P(900, 0), P(900, 900)}},
        CollectionCase{"SegmentEndsAtTheVertexBeforeTheFirst",
                       ToolId::Segment,
                       Then(TwoSegments(), Click(0, 0)),
                       ObjectType::Segment,
                       {P(0, 0), P(900, 0), P(900, 900)}},
        CollectionCase{"ClickOutsideTheViewAddsNothing",
                       ToolId::Bezier,
                       Then(TwoSegments(), {{MouseEvent::Move, 900, 50, true},
                                            {MouseEvent::LeftDown, 900, 50, true},
                                            {MouseEvent::LeftUp, 900, 50, true}}),
                       ObjectType::Bezier,
                       {P(0, 0), P(900, 0), P(900, 900)}},
        CollectionCase{
            "PolygonClickWithoutDragMakesNothing", ToolId::Polygon, Click(600, 600), ObjectType::Polygon, {}},
        CollectionCase{"FiftyFreehandMovesGiveFiftyOnePoints", ToolId::OpenCurve, FreehandMoves(50),
                       ObjectType::OpenCurve, FreehandPoints(50)},
        CollectionCase{"RepeatedPositionAddsOnePoint",
                       ToolId::ClosedCurve,
                       {{MouseEvent::LeftDown, 300, 300},
                        {MouseEvent::Move, 300, 300},
                        {MouseEvent::Move, 600, 300},
                        {MouseEvent::Move, 600, 300},
                        {MouseEvent::LeftUp, 600, 300},
                        {MouseEvent::LeftDoubleClick, 600, 300},
                        {MouseEvent::LeftUp, 600, 300}},
                       ObjectType::ClosedCurve,
                       {P(300, 300), P(600, 300)}},
        CollectionCase{"FreehandDragThatNeverMovesMakesNothing",
                       ToolId::ClosedCurve,
                       Click(300, 300),
                       ObjectType::ClosedCurve,
                       {}}),
    [](const ::testing::TestParamInfo<CollectionCase>& row) { return row.param.name; });

// The right button is tried twice at the same place. While the collection is open it must not
// change the tool; once the double click has ended it and released the capture, the same press
// switches to Pointer.
TEST_F(PolygonToolsTest, TheCaptureIsHeldBetweenClicksAndTheRightButtonWaits) {
    run(ToolId::Polygon, TwoSegments());
    EXPECT_TRUE(view.captured);
    EXPECT_TRUE(view.toolDrag().active());
    send({MouseEvent::RightDown, 900, 900});
    EXPECT_EQ(view.active, ToolId::Polygon);
    EXPECT_NE(view.surface, view.blankSurface()); // the fixed segments and the band
    run(ToolId::Polygon, DoubleClick(0, 900));
    EXPECT_FALSE(view.captured);
    send({MouseEvent::RightDown, 900, 900});
    EXPECT_EQ(view.active, ToolId::Pointer);
}

TEST_F(PolygonToolsTest, APressDeselectsAndDiscardsTheUndoRecord) {
    DrawObject& old = pointList(ObjectType::Segment, {P(3000, 3000), P(4000, 4000)});
    // Gives the view a record to lose; without it the check for None below would hold even if the
    // press did nothing.
    edit::RecordChanged(view);
    run(ToolId::OpenCurve, {{MouseEvent::LeftDown, 300, 300}});
    EXPECT_EQ(old.selected, 0);
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
    // Sent after the checks, which shows that the press alone did the work. It also ends the drag,
    // as TearDown requires.
    send({MouseEvent::LeftUp, 300, 300});
}

TEST_F(PolygonToolsTest, AFreehandCollectionAtTheBoundBeepsAndDropsFurtherPoints) {
    // The press supplies the first point, so the total offered is the bound plus two, and each of
    // the two that do not fit beeps once.
    const int moves = static_cast<int>(model::kMaxPointCount) + 1; // two more than the bound holds
    view.active = ToolId::OpenCurve;
    send({MouseEvent::LeftDown, 0, 0});
    for (int i = 1; i <= moves; ++i) {
        // Walks through the view pixel by pixel in rows of 800, so consecutive positions differ: i
        // = 799 is (799, 1) and i = 800 is (0, 2). The row starts at 1 to stay clear of the press
        // at (0, 0).
        send({MouseEvent::Move, i % 800, i / 800 + 1, true});
    }
    send({MouseEvent::LeftUp, 0, 0, true});
    EXPECT_EQ(view.prompts.beeps(), 2);
    ASSERT_EQ(objectCount(), 1u);
    EXPECT_EQ(front().as<model::PointListGeometry>().points.size(), model::kMaxPointCount);
}

TEST_F(PolygonToolsTest, AClickCollectionAtTheBoundStillEndsOnADoubleClick) {
    view.active = ToolId::Segment;
    send({MouseEvent::LeftDown, 0, 0, true});
    send({MouseEvent::Move, 1, 0, true});
    send({MouseEvent::LeftUp, 1, 0, true});
    // Each click fixes the vertex before it; the last one finds the list full.
    const int clicks = static_cast<int>(model::kMaxPointCount) + 1;
    // The drag leaves (1, 0) waiting to be fixed. Click 2 fixes it as the second vertex, click
    // number kMaxPointCount fills the list, and the one after that causes the single beep expected
    // below.
    for (int i = 2; i <= clicks; ++i) {
        for (const Step& s : Click(i % 800, i / 800 + 1)) {
            // Click was given pixel numbers here, so its steps are rebuilt with the device flag;
            // sent as they are, they would be divided by 15 and neighbouring clicks would fall on
            // one pixel.
            send({s.kind, s.x, s.y, true});
        }
    }
    EXPECT_EQ(view.prompts.beeps(), 1);
    EXPECT_TRUE(view.captured);
    for (const Step& s : DoubleClick(5, 500)) {
        send({s.kind, s.x, s.y, true});
    }
    EXPECT_EQ(view.prompts.beeps(), 3); // the release and the double click
    EXPECT_FALSE(view.captured);
    ASSERT_EQ(objectCount(), 1u);
    EXPECT_EQ(front().as<model::PointListGeometry>().points.size(), model::kMaxPointCount);
}

TEST_F(PolygonToolsTest, UndoTakesTheCreationBackAndGivenAgainRedoesIt) {
    run(ToolId::Polygon, Then(TwoSegments(), DoubleClick(0, 900)));
    edit::UndoCommand(view);
    EXPECT_EQ(objectCount(), 0u);
    EXPECT_EQ(doc().selectionState, model::SelectionState::None);
    // The same command serves both ways: after an undo it puts the object back, with its points
    // and style indices as they were.
    edit::UndoCommand(view);
    ASSERT_EQ(objectCount(), 1u);
    EXPECT_EQ(front().type, ObjectType::Polygon);
    EXPECT_EQ(front().as<model::PointListGeometry>().points,
              (std::vector<Point>{P(0, 0), P(900, 0), P(900, 900), P(0, 900)}));
    EXPECT_EQ(front().fill, doc().currentFill);
    EXPECT_EQ(front().pen, doc().currentPen);
}

struct MemoryCase {
    std::string name;
    ToolId tool;
    std::vector<Step> steps;
};

class OutOfMemoryTest : public PolygonToolsTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(OutOfMemoryTest, SaysSoAndLeavesTheDocumentUnchanged) {
    const MemoryCase& c = GetParam();
    // Switched on after SetUp has filled the style tables, so only the gesture meets the shortage.
    // The answer is supplied before the steps run because the prompt comes up in the middle of
    // them.
    view.memory.exhausted = true;
    view.prompts.answer(platform::PromptAnswer::Ok);
    run(c.tool, c.steps);
    // One question for the whole gesture, however many messages it took.
    ASSERT_EQ(view.prompts.questions().size(), 1u);
    const auto& q = view.prompts.questions()[0];
    EXPECT_EQ(q.caption, "Quillet");
    EXPECT_EQ(q.text, "Out Of Memory");
    EXPECT_EQ(q.icon, platform::PromptIcon::Stop);
    EXPECT_EQ(objectCount(), 0u);
    EXPECT_EQ(view.changes, 0);
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
    EXPECT_FALSE(view.captured);
}

INSTANTIATE_TEST_SUITE_P(Tools, OutOfMemoryTest,
                         ::testing::Values(MemoryCase{"Polygon", ToolId::Polygon,
                                                      Then(TwoSegments(), DoubleClick(0, 900))},
                                           MemoryCase{"OpenCurve", ToolId::OpenCurve, FreehandMoves(3)}),
                         [](const ::testing::TestParamInfo<MemoryCase>& row) { return row.param.name; });

// ---- ArrowHandle ----

struct HandleCase {
    std::string name;
    ObjectType type;
    std::vector<Point> before;
    Point click;
    // Equal to before in the rows where the click must change nothing; the test then expects no
    // change to be reported.
    std::vector<Point> after;
};

class ArrowHandleTest : public PolygonToolsTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(ArrowHandleTest, ReplacesTheUndoRecordAndEditsTheVertices) {
    const HandleCase& c = GetParam();
    DrawObject& o = pointList(c.type, c.before);
    edit::RecordCreated(view, o); // any earlier record; the click replaces it
    run(ToolId::ArrowHandle, Click(c.click.x, c.click.y));
    const auto& g = o.as<model::PointListGeometry>();
    EXPECT_EQ(g.points, c.after);
    EXPECT_EQ(g.box, PointListBounds(c.after));
    // The record is replaced even when the click alters no vertex, so the kind is checked in all
    // rows, while the count of changes depends on whether the points differ.
    EXPECT_EQ(view.record.kind, edit::UndoKind::Changed);
    EXPECT_EQ(view.changes, c.after == c.before ? 0 : 1);
    EXPECT_EQ(doc().selectedObject, &o);
    EXPECT_FALSE(view.captured);

    // Undo brings the points back as they were before the click.
    edit::UndoCommand(view);
    ASSERT_EQ(objectCount(), 1u);
    // Read through front() again, so the check does not depend on o still being the object in the
    // document after the undo.
    EXPECT_EQ(front().as<model::PointListGeometry>().points, c.before);
}

// The line from (900, 900) back to (0, 0) passes through (450, 450). That one point therefore
// tells a closed outline from an open one, and in kSquare it is far from all four sides.
const std::vector<Point> kTriangle{P(0, 0), P(900, 0), P(900, 900)};
const std::vector<Point> kSquare{P(0, 0), P(900, 0), P(900, 900), P(0, 900)};

// A click on a vertex removes it only while more than three would remain or exactly three do: the
// square loses (900, 0), the triangle keeps it. A click on a segment inserts a vertex between its
// ends, and on a polygon's closing segment that means at the end of the list. The point (450, 930)
// is 30 units, or two pixels, below the bottom side and still hits it; it is stored where clicked,
// so the box must grow from 900 to 930.
INSTANTIATE_TEST_SUITE_P(
    Tools, ArrowHandleTest,
    ::testing::Values(
        HandleCase{"VertexOfATriangleStays", ObjectType::Polygon, kTriangle, P(900, 0), kTriangle},
        HandleCase{"ClosingSegmentOfAPolygonAppends",
                   ObjectType::Polygon,
                   kTriangle,
                   P(450, 450),
                   {P(0, 0), P(900, 0), P(900, 900), P(450, 450)}},
        HandleCase{"OpenSegmentHasNoClosingSegment", ObjectType::Segment, kTriangle, P(450, 450), kTriangle},
        HandleCase{"InsertionGrowsTheBox",
                   ObjectType::Bezier,
                   kSquare,
                   P(450, 930),
                   {P(0, 0), P(900, 0), P(900, 900), P(450, 930), P(0, 900)}},
        HandleCase{"VertexOfASquareGoes",
                   ObjectType::Segment,
                   kSquare,
                   P(900, 0),
                   {P(0, 0), P(900, 900), P(0, 900)}},
        HandleCase{"ClickAwayChangesNothing", ObjectType::Polygon, kSquare, P(450, 450), kSquare}),
    [](const ::testing::TestParamInfo<HandleCase>& row) { return row.param.name; });

TEST_F(PolygonToolsTest, RemovalStopsAtThreeVertices) {
    DrawObject& o = pointList(ObjectType::Polygon, kSquare);
    // The first click takes the square from four vertices to three. The second also lands on a
    // vertex but must leave it, hence one change and not two.
    run(ToolId::ArrowHandle, Then(Click(0, 0), Click(900, 0)));
    EXPECT_EQ(o.as<model::PointListGeometry>().points,
              (std::vector<Point>{P(900, 0), P(900, 900), P(0, 900)}));
    EXPECT_EQ(view.changes, 1);
}

TEST_F(PolygonToolsTest, ArrowHandleCursorOverTheSelectedPointListOnly) {
    view.active = ToolId::ArrowHandle;
    DrawObject& o = pointList(ObjectType::Segment, kTriangle);
    const struct {
        Point at;
        CursorKind cursor;
    } cases[] = {{P(930, 30), CursorKind::ArrowHandle}, // a vertex's square
                 {P(450, 15), CursorKind::ArrowHandle}, // the first segment
                 {P(300, 600), CursorKind::Arrow}};
    for (const auto& c : cases) {
        send({MouseEvent::Move, c.at.x, c.at.y});
        EXPECT_EQ(view.cursor, c.cursor) << c.at.x << ", " << c.at.y;
    }
    edit::SetSelected(view, o, false);
    // The same spot that gave the handle cursor before, so only the lost selection can explain the
    // difference.
    send({MouseEvent::Move, 930, 30});
    EXPECT_EQ(view.cursor, CursorKind::Arrow);
    send({MouseEvent::RightDown, 930, 30});
    EXPECT_EQ(view.active, ToolId::Pointer);
}

} // namespace
} // namespace quillet::tools
