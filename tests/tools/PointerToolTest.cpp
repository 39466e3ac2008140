// The Pointer tool driven by mouse messages in LogicalUnits (snapping off, 15 units a pixel):
// selection by click, stack, Shift, Ctrl and marquee; moves, resizes and point drags with their
// feedback; the undo record they leave; the hit test's reach.

#include "tools/PointerTool.h"

#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "support/FakeToolView.h"

#include <gtest/gtest.h>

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

// Point and Rect hold 16-bit coordinates, and brace initialisation rejects a narrowing from a
// plain int variable. The cast doesn't check the range, so test coordinates must stay within
// 32767.
constexpr std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

// An aggregate with defaults, so a call names just the key it holds down, as in {.shift = true}.
struct Keys {
    bool shift = false;
    bool control = false;
};

// Calls the tool's mouse methods directly, without the routing, so a test decides exactly which
// points and keys the tool gets. Each test starts with its own document, view and tool.
class PointerToolTest : public ::testing::Test {
protected:
    // Every test must finish its gestures: a press without its release would leave the drag active
    // and fail here.
    void TearDown() override { EXPECT_FALSE(view.toolDrag().active()); }

    // The snapped, clamped and unclamped points are the same, so it makes no difference to these
    // tests which one the tool reads. The left button is reported as held even for moves that only
    // hover.
    static ToolPoints At(int x, int y, Keys keys = {}) {
        ToolPoints p;
        p.snapped = p.clamped = p.unclamped = {I16(x), I16(y)};
        p.shift = keys.shift;
        p.control = keys.control;
        p.leftHeld = true;
        return p;
    }
    void move(int x, int y, Keys k = {}) { tool.mouseMove(view, At(x, y, k)); }
    void press(int x, int y, Keys k = {}) {
        move(x, y, k); // the mouse always arrives before it presses
        tool.leftDown(view, At(x, y, k));
    }
    void release(int x, int y, Keys k = {}) { tool.leftUp(view, At(x, y, k)); }
    void click(int x, int y, Keys k = {}) {
        press(x, y, k);
        release(x, y, k);
    }
    // Sends a single move between press and release. Tests that look at the state or the feedback
    // halfway through a drag call press, move and release themselves.
    void drag(Point from, Point to, Keys k = {}) {
        press(from.x, from.y, k);
        move(to.x, to.y, k);
        release(to.x, to.y, k);
    }

    // Writes the box straight into the geometry, so the type must be one that stores a
    // BoxGeometry. A new object goes to the front of the document's list and lies above the older
    // ones.
    DrawObject& box(ObjectType type, Rect r) {
        DrawObject& o = *model::CreateObject(doc(), type);
        o.as<model::BoxGeometry>().box = r;
        return o;
    }
    DrawObject& line(Point a, Point b) {
        DrawObject& o = *model::CreateObject(doc(), ObjectType::Line);
        o.as<model::LineGeometry>() = {a, b};
        return o;
    }
    // The box has to enclose the points, so it starts as the first point and grows over the rest.
    // The list must not be empty, because points[0] is read unconditionally.
    DrawObject& points(ObjectType type, std::vector<Point> pts) {
        DrawObject& o = *model::CreateObject(doc(), type);
        auto& g = o.as<model::PointListGeometry>();
        g.points = std::move(pts);
        g.box = {g.points[0].x, g.points[0].y, g.points[0].x, g.points[0].y};
        for (Point p : g.points) {
            g.box = {std::min(g.box.left, p.x), std::min(g.box.top, p.y), std::max(g.box.right, p.x),
                     std::max(g.box.bottom, p.y)};
        }
        return o;
    }
    model::DrawingDocument& doc() { return *view.doc; }
    // Deselects first, while the objects still exist, and only then frees them.
    void clearDrawing() {
        edit::DeselectAll(view);
        model::FreeDocumentObjects(doc());
    }
    // Lists the selected objects in document order, newest first, whatever the order they were
    // selected in. The expected lists below depend on this.
    std::vector<const DrawObject*> selected() {
        std::vector<const DrawObject*> out;
        for (const DrawObject& o : doc().objects) {
            if (o.selected) {
                out.push_back(&o);
            }
        }
        return out;
    }

    FakeToolView view;
    PointerTool tool;
};

TEST_F(PointerToolTest, ClickSelectsTheObjectAloneAndAClickOnEmptySpaceDeselects) {
    box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& b = box(ObjectType::Circle, {4000, 1000, 5000, 2000});
    click(1500, 1500);
    click(4500, 1500);
    EXPECT_EQ(selected(), std::vector<const DrawObject*>{&b});
    EXPECT_EQ(doc().selectionState, SelectionState::One);
    EXPECT_EQ(doc().selectedObject, &b);
    EXPECT_EQ(view.record.kind, edit::UndoKind::Changed); // the press could have started a move
    EXPECT_FALSE(view.captured);
    EXPECT_EQ(view.surface, view.blankSurface());

    // A press on empty space starts no change to the objects, so the record goes back to None.
    click(8000, 8000);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(doc().selectionState, SelectionState::None);
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
}

TEST_F(PointerToolTest, RepeatedClicksStepThroughTheObjectsStackedUnderTheMouse) {
    DrawObject& back = box(ObjectType::Rectangle, {1000, 1000, 3000, 3000});
    DrawObject& middle = box(ObjectType::Rectangle, {1500, 1500, 3500, 3500});
    DrawObject& front = box(ObjectType::Rectangle, {2000, 2000, 4000, 4000});
    box(ObjectType::Rectangle, {6000, 6000, 7000, 7000}); // never under the mouse
    // The point (2500, 2500) lies inside the first three boxes. Each click goes one object further
    // back, and after the backmost it starts again at the front.
    const std::vector<const DrawObject*> expected{&front, &middle, &back, &front};
    for (const DrawObject* o : expected) {
        click(2500, 2500);
        EXPECT_EQ(selected(), std::vector<const DrawObject*>{o});
    }
}

TEST_F(PointerToolTest, ShiftAddsAndRemovesAndTheDragMovesWhatIsLeft) {
    DrawObject& a = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& b = box(ObjectType::Rectangle, {4000, 1000, 5000, 2000});
    click(1500, 1500);
    click(4500, 1500, {.shift = true});
    EXPECT_EQ(doc().selectionState, SelectionState::Several);
    EXPECT_EQ(doc().selectionBounds, (Rect{1000, 1000, 5000, 2000}));

    // The second Shift click on a takes it out again, which leaves b as the only object for the
    // drag below.
    click(1500, 1500, {.shift = true});
    EXPECT_EQ(selected(), std::vector<const DrawObject*>{&b});

    // The drag covers (100, 300), and b moves by exactly that: 4000 + 100 = 4100 and 1000 + 300 =
    // 1300.
    drag({4500, 1500}, {4600, 1800});
    EXPECT_EQ(model::ObjectBounds(b), (Rect{4100, 1300, 5100, 2300}));
    EXPECT_EQ(model::ObjectBounds(a), (Rect{1000, 1000, 2000, 2000}));
}

TEST_F(PointerToolTest, AShiftClickOnAGroupedObjectBringsItsGroupAlong) {
    DrawObject& a = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& member = box(ObjectType::Rectangle, {7000, 6000, 8000, 7000});
    DrawObject& b = box(ObjectType::Rectangle, {4000, 1000, 5000, 2000});
    b.group = 3;
    member.group = 3;
    click(1500, 1500);
    click(4500, 1500, {.shift = true});
    // b was created last and so comes first, although a was selected before it.
    EXPECT_EQ(selected(), (std::vector<const DrawObject*>{&b, &member, &a}));
    EXPECT_EQ(doc().selectionState, SelectionState::Several);
    EXPECT_EQ(doc().selectionBounds, (Rect{1000, 1000, 8000, 7000}));

    click(4500, 1500, {.shift = true}); // off again: its group stays selected
    // Only the clicked object leaves the selection. The bounds stay the same because a and member
    // already span them.
    EXPECT_EQ(selected(), (std::vector<const DrawObject*>{&member, &a}));
    EXPECT_EQ(doc().selectionBounds, (Rect{1000, 1000, 8000, 7000}));
}

TEST_F(PointerToolTest, ControlDragsThePresentSelectionFromAnywhere) {
    DrawObject& a = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& other = box(ObjectType::Rectangle, {5000, 5000, 6000, 6000});
    click(1500, 1500);
    // The press lies outside a and inside other, yet a moves by the drag's (200, 100) and the
    // selection does not change.
    drag({5500, 5500}, {5700, 5600}, {.control = true}); // over another object: not searched
    EXPECT_EQ(model::ObjectBounds(a), (Rect{1200, 1100, 2200, 2100}));
    EXPECT_EQ(model::ObjectBounds(other), (Rect{5000, 5000, 6000, 6000}));
    EXPECT_EQ(selected(), std::vector<const DrawObject*>{&a});
}

TEST_F(PointerToolTest, AMarqueeSelectsWhatItTouchesAndLeavesTheScreenAsItWas) {
    DrawObject& edge = box(ObjectType::Rectangle, {3000, 1000, 4000, 2000}); // its left edge only
    // The marquee will cover (1000, 500) to (3000, 3200). At its left side, x = 1000, this line is
    // at y = 3000 + 500 * 500 / 2000 = 3125, just above the bottom, so it enters the marquee and
    // leaves it at x = 1300.
    DrawObject& crossed = line({500, 3000}, {2500, 3500});                   // its pixels cross
    box(ObjectType::Rectangle, {3001, 4000, 4000, 5000});                    // beyond the marquee
    // Along this line x + y is 6400, but the marquee's nearest corner (3000, 3200) gives only
    // 6200, so the line passes outside that corner.
    line({2800, 3600}, {3600, 2800});                                        // box overlaps, pixels do not
    // Lies far from the marquee and can be selected only through its group.
    DrawObject& grouped = box(ObjectType::Circle, {8000, 8000, 9000, 9000}); // a member of edge's group
    edge.group = 7;
    grouped.group = 7;

    press(1000, 500);
    move(2000, 2000);
    EXPECT_EQ(tool.state(), PointerTool::State::Marquee);
    EXPECT_NE(view.surface, view.blankSurface()); // the dotted rectangle is showing
    move(3000, 3200);
    release(3000, 3200);

    EXPECT_EQ(view.surface, view.blankSurface());
    EXPECT_EQ(selected(), (std::vector<const DrawObject*>{&grouped, &crossed, &edge}));
    EXPECT_EQ(doc().selectionState, SelectionState::Several);
    // The left side comes from the crossed line at 500, the right and bottom from the grouped
    // circle at 9000.
    EXPECT_EQ(doc().selectionBounds, (Rect{500, 1000, 9000, 9000}));
    EXPECT_EQ(view.record.kind, edit::UndoKind::None);
}

TEST_F(PointerToolTest, AShiftMarqueeAddsToTheSelection) {
    DrawObject& a = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& b = box(ObjectType::Rectangle, {5000, 5000, 6000, 6000});
    click(1500, 1500);
    // The marquee ends exactly on b's top left corner, and touching that one point is enough.
    drag({4000, 4000}, {5000, 5000}, {.shift = true});
    EXPECT_EQ(selected(), (std::vector<const DrawObject*>{&b, &a}));
}

TEST_F(PointerToolTest, AMoveStopsAtThePageEdgeAndUndoPutsTheObjectsBack) {
    box(ObjectType::Rectangle, {10000, 1000, 11000, 2000});
    box(ObjectType::Rectangle, {11500, 3000, 12000, 4000});
    drag({9000, 500}, {12200, 4500}); // marquee both
    ASSERT_EQ(doc().selectionBounds, (Rect{10000, 1000, 12000, 4000}));
    view.changes = 0;

    press(10500, 1500);
    EXPECT_EQ(view.record.kind, edit::UndoKind::Changed);
    move(10900, 1400);
    move(11500, 1300); // 500 further right than the page allows
    // The mouse asks for 1000 to the right, but the selection's right side at 12000 has only 240
    // left before the page ends at 12240. The vertical move of -200 isn't limited, so the top goes
    // from 1000 to 800.
    EXPECT_EQ(doc().dragRect, (Rect{10240, 800, 12240, 3800}));
    EXPECT_NE(view.surface, view.blankSurface());
    release(11500, 1300);
    EXPECT_EQ(view.surface, view.blankSurface());

    EXPECT_EQ(doc().selectionBounds, (Rect{10240, 800, 12240, 3800}));
    // Index 0 is the box created second. Both boxes move by the same (240, -200), so the gap
    // between them is kept.
    EXPECT_EQ(model::ObjectBounds(doc().objects.at(0)), (Rect{11740, 2800, 12240, 3800}));
    EXPECT_EQ(model::ObjectBounds(doc().objects.at(1)), (Rect{10240, 800, 11240, 1800}));
    EXPECT_GT(view.changes, 0);

    // Undo must restore the positions, the order in the list and the selection.
    edit::UndoCommand(view);
    std::vector<Rect> bounds;
    for (const DrawObject& o : doc().objects) {
        bounds.push_back(model::ObjectBounds(o));
        EXPECT_TRUE(o.selected);
    }
    EXPECT_EQ(bounds, (std::vector<Rect>{{11500, 3000, 12000, 4000}, {10000, 1000, 11000, 2000}}));
}

// A Rectangle (1000, 1000)-(3000, 2000), selected, resized through one handle.
struct ResizeCase {
    const char* name;
    // Need not hit the handle's centre: (1020, 1010) still takes the top left corner at (1000,
    // 1000). Without Shift, the corner then goes to the mouse point itself and the initial offset
    // of (20, 10) is dropped.
    Point press;
    Point to;
    bool shift;
    Rect expected;
};

TEST_F(PointerToolTest, ResizingThroughAHandle) {
    const ResizeCase cases[] = {
        // Shift keeps the proportions from the fixed corner (3000, 2000) to the press point:
        // y = 2000 - (3000 - 2000) * (2000 - 1010) / (3000 - 1020) = 1500.
        {"top left, Shift", {1020, 1010}, {2000, 1900}, true, {2000, 1500, 3000, 2000}},
        {"top left", {1020, 1010}, {2000, 1900}, false, {2000, 1900, 3000, 2000}},
        // y = 1000 + (4000 - 1000) * (2000 - 1000) / (3000 - 1000) = 2500.
        {"bottom right, Shift", {3000, 2000}, {4000, 2100}, true, {1000, 1000, 4000, 2500}},
        {"left middle keeps y", {1000, 1500}, {500, 1700}, true, {500, 1000, 3000, 2000}},
        {"top middle keeps x", {2000, 1000}, {2600, 400}, false, {1000, 400, 3000, 2000}},
        {"bottom middle past the top", {2000, 2000}, {2000, 600}, false, {1000, 600, 3000, 1000}},
    };
    // Each case starts again from one unresized rectangle. In the last one the bottom passes the
    // fixed top at 1000 and ends at 600, and the sides change places so that top stays less than
    // bottom.
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearDrawing();
        DrawObject& r = box(ObjectType::Rectangle, {1000, 1000, 3000, 2000});
        // Selects the rectangle by its middle, away from the handles, because the press below
        // finds a handle only on a selected object.
        click(2000, 1500);
        view.changes = 0;
        press(c.press.x, c.press.y, {.shift = c.shift});
        EXPECT_NE(tool.hoverCode(), HandleCode::None);
        EXPECT_EQ(view.record.kind, edit::UndoKind::Changed);
        move(c.to.x, c.to.y, {.shift = c.shift});
        release(c.to.x, c.to.y, {.shift = c.shift});
        EXPECT_EQ(r.as<model::BoxGeometry>().box, c.expected);
        EXPECT_EQ(view.changes, 1);
        EXPECT_EQ(view.surface, view.blankSurface());
    }
}

TEST_F(PointerToolTest, APressAndReleaseOnABoxHandleMarksTheDrawingModified) {
    DrawObject& r = box(ObjectType::Rectangle, {1000, 1000, 3000, 2000});
    click(2000, 1500);
    doc().modified = 0;
    // Presses and releases on the bottom right corner without moving. The box keeps its values,
    // but the drawing still counts as modified.
    click(3000, 2000);
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(r.as<model::BoxGeometry>().box, (Rect{1000, 1000, 3000, 2000}));
}

TEST_F(PointerToolTest, DraggingAPolygonsLeftHandlePastItsRightEdgeMirrorsIt) {
    DrawObject& p = points(ObjectType::Polygon, {{1000, 1000}, {2000, 1000}, {1000, 2000}});
    click(1500, 1200);
    // The right side at 2000 stays fixed while the left goes from 1000 to 3000. A point at x =
    // 1000 therefore lands on 3000 and one at 2000 stays, and the order of the points is kept.
    drag({1000, 1500}, {3000, 1500});
    const auto& g = p.as<model::PointListGeometry>();
    EXPECT_EQ(g.points, (std::vector<Point>{{3000, 1000}, {2000, 1000}, {3000, 2000}}));
    EXPECT_EQ(g.box, (Rect{2000, 1000, 3000, 2000}));
}

TEST_F(PointerToolTest, ResizingASelectionMapsEveryObjectAndTheBounds) {
    DrawObject& a = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& b = line({3000, 1000}, {5000, 3000});
    click(1500, 1500);
    click(4000, 2000, {.shift = true});
    ASSERT_EQ(doc().selectionBounds, (Rect{1000, 1000, 5000, 3000}));
    // Each x becomes 1000 + (x - 1000) * 8000 / 4000, so 2000 goes to 3000, 3000 to 5000 and 5000
    // to 9000. A middle handle leaves every y alone.
    drag({5000, 2000}, {9000, 2000}); // the right middle handle: x doubled about 1000
    EXPECT_EQ(a.as<model::BoxGeometry>().box, (Rect{1000, 1000, 3000, 2000}));
    EXPECT_EQ(b.as<model::LineGeometry>().p1, (Point{5000, 1000}));
    EXPECT_EQ(b.as<model::LineGeometry>().p2, (Point{9000, 3000}));
    EXPECT_EQ(doc().selectionBounds, (Rect{1000, 1000, 9000, 3000}));
}

TEST_F(PointerToolTest, ALineEndFollowsTheMouseWithShiftConstraints) {
    DrawObject& l = line({1000, 1000}, {2000, 1000});
    click(1500, 1000);
    // Two pixels right of the line's end, and still within reach of its handle.
    move(2030, 990);
    EXPECT_EQ(tool.hoverCode(), HandleCode::LineEnd);
    EXPECT_EQ(view.cursor, CursorKind::ArrowHandle);

    press(2030, 990, {.shift = true});
    move(2000, 1300, {.shift = true}); // 2 × 300 < 1000: horizontal
    // The offset is (600, 500), and 2 × 500 is not less than 600, so the longer side sets both:
    // (1600, 1600).
    move(1600, 1500, {.shift = true}); // diagonal, 600 each way
    EXPECT_NE(view.surface, view.blankSurface());
    // The end stays where the last move put it. Constraining the release point itself would give
    // (1650, 1650).
    release(1650, 1550, {.shift = true});
    EXPECT_EQ(view.surface, view.blankSurface());
    EXPECT_EQ(l.as<model::LineGeometry>().p1, (Point{1000, 1000}));
    EXPECT_EQ(l.as<model::LineGeometry>().p2, (Point{1600, 1600}));
    EXPECT_EQ(view.record.kind, edit::UndoKind::Changed);
}

TEST_F(PointerToolTest, AVertexTakesTheReleasePointAndTheBoxFollows) {
    DrawObject& p = points(ObjectType::Polygon, {{1000, 1000}, {2000, 1000}, {1500, 2000}});
    click(1500, 1500);
    press(2010, 1020);
    EXPECT_EQ(tool.hoverCode(), HandleCode::Vertex);
    move(2500, 1200);
    // Unlike a line end, a vertex goes to the release point and not to that of the last move. The
    // box then grows to the right as far as 2600.
    release(2600, 1300);
    EXPECT_EQ(view.surface, view.blankSurface());
    const auto& g = p.as<model::PointListGeometry>();
    EXPECT_EQ(g.points, (std::vector<Point>{{1000, 1000}, {2600, 1300}, {1500, 2000}}));
    EXPECT_EQ(g.box, (Rect{1000, 1000, 2600, 2000}));
}

TEST_F(PointerToolTest, ARadialPointMovesToTheMouse) {
    DrawObject& arc = *model::CreateObject(doc(), ObjectType::Pie);
    arc.as<model::ArcGeometry>() = {{1000, 1000, 3000, 3000}, {3000, 2000}, {2000, 1000}};
    click(1500, 2500);
    // This radial point is also the middle of the box's top side, where a resize handle would be,
    // and the radial point takes precedence.
    press(2000, 1000);
    EXPECT_EQ(tool.hoverCode(), HandleCode::Radial);
    move(1200, 2100);
    release(1200, 2100);
    const auto& g = arc.as<model::ArcGeometry>();
    EXPECT_EQ(g.start, (Point{3000, 2000}));
    // The end is stored as the mouse gave it and isn't moved onto the ellipse: (1200, 2100) lies
    // inside it.
    EXPECT_EQ(g.end, (Point{1200, 2100}));
    EXPECT_EQ(g.box, (Rect{1000, 1000, 3000, 3000}));
}

TEST_F(PointerToolTest, HoverShowsTheHandleCursors) {
    box(ObjectType::Rectangle, {1000, 1000, 3000, 2000});
    click(2000, 1500);
    // A handle reaches 45 units, or three pixels at 15 units each, from its centre: 955 still hits
    // the corner at 1000 and 954 misses it.
    const std::pair<Point, CursorKind> cases[] = {
        {{955, 955}, CursorKind::SizeNwse},   {{3045, 1045}, CursorKind::SizeNesw},
        {{2000, 1000}, CursorKind::SizeNs},   {{1000, 1500}, CursorKind::SizeWe},
        {{3000, 2000}, CursorKind::SizeNwse}, {{954, 1000}, CursorKind::Arrow},
        {{2000, 1500}, CursorKind::Arrow},
    };
    for (const auto& [p, cursor] : cases) {
        move(p.x, p.y);
        EXPECT_EQ(view.cursor, cursor) << p.x << "," << p.y;
    }
}

TEST_F(PointerToolTest, AVerticalLineIsHitFourPixelsLeftAndThreeRight) {
    // Device column 100 at 15 units a pixel; whatever the pen, the reach is in pixels.
    const DrawObject& l = line({1500, 1000}, {1500, 3000});
    const auto mapping = view.mapping();
    // Starts and ends two columns outside the expected reach of 96 to 103, so both limits are
    // tested from both sides.
    for (int column = 94; column <= 105; ++column) {
        const bool hit = ObjectHit(doc(), mapping, l, {I16(column * 15), 2000});
        EXPECT_EQ(hit, column >= 96 && column <= 103) << column;
    }
}

TEST_F(PointerToolTest, TheReachOfOtherObjectsGrowsWithTheirPen) {
    DrawObject& thick = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    thick.pen = *model::FindOrAddPen(doc(), 0, 100, 0, 0, 0);
    DrawObject& thin = box(ObjectType::Rectangle, {1000, 1000, 2000, 2000});
    DrawObject& text = *model::CreateObject(doc(), ObjectType::Text);
    text.as<model::TextGeometry>().box = {1000, 1000, 2000, 2000};
    const auto m = view.mapping();
    // With this pen the reach is 100 units on each side, and (900, 2100) uses all of it in both
    // directions, so the area is a larger rectangle with square corners.
    EXPECT_TRUE(ObjectHit(doc(), m, thick, {900, 2100}));
    EXPECT_FALSE(ObjectHit(doc(), m, thick, {899, 1500}));
    // The default pen leaves the minimum of three pixels, 45 units: 1000 - 45 = 955.
    EXPECT_TRUE(ObjectHit(doc(), m, thin, {955, 2045}));
    EXPECT_FALSE(ObjectHit(doc(), m, thin, {954, 1500}));
    // A Text object has no reach beyond its box. The edge itself still counts, so 2000 hits and
    // 2001 misses.
    EXPECT_TRUE(ObjectHit(doc(), m, text, {2000, 2000}));
    EXPECT_FALSE(ObjectHit(doc(), m, text, {2001, 1500}));
}

TEST_F(PointerToolTest, ASingleSelectionPicksUpItsStyles) {
    DrawObject& l = line({1000, 1000}, {3000, 1000});
    l.pen = 3;
    l.lineEndings = 2;
    l.fill = 5;
    DrawObject& c = box(ObjectType::Circle, {5000, 5000, 6000, 6000});
    c.pen = 4;
    c.fill = 6;
    DrawObject& bitmap = *model::CreateObject(doc(), ObjectType::Bitmap);
    bitmap.as<model::BitmapGeometry>().box = {8000, 8000, 9000, 9000};
    bitmap.pen = 9;

    click(2000, 1000);
    EXPECT_EQ(doc().currentPen, 3);
    EXPECT_EQ(doc().currentLineEndings, 2);
    EXPECT_EQ(doc().currentFill, 0); // a Line's fill is not taken
    click(5500, 5500);
    EXPECT_EQ(doc().currentPen, 4);
    EXPECT_EQ(doc().currentFill, 6);
    // A Circle doesn't pass on line endings, so the value taken from the Line stays.
    EXPECT_EQ(doc().currentLineEndings, 2);
    click(8500, 8500);
    // The Bitmap's pen of 9 is ignored and the Circle's stays current.
    EXPECT_EQ(doc().currentPen, 4);
}

TEST_F(PointerToolTest, ADoubleClickOpensWhatFitsTheObject) {
    std::vector<std::string> opened;
    auto log = [&](const char* what) {
        // The returned handler keeps a reference to opened, which must outlive the tool's use of
        // it; what points to a string literal and stays valid.
        return [&opened, what](ToolView&, DrawObject&) { opened.push_back(what); };
    };
    // Replaces the fixture's tool with one whose handlers record their names. The fourth is left
    // empty.
    tool = PointerTool({log("endings"), log("fill"), log("polygon"), {}});
    const std::pair<ObjectType, std::vector<std::string>> cases[] = {
        {ObjectType::Pie, {"fill"}},
        {ObjectType::Arc, {}},
        {ObjectType::RoundedRect, {"fill"}},
    };
    for (const auto& [type, expected] : cases) {
        clearDrawing();
        opened.clear();
        DrawObject& o = *model::CreateObject(doc(), type);
        VisitGeometry(o, [](auto& g) {
            // The visitor is compiled for every geometry type, and this test keeps it valid for
            // those that have no box.
            if constexpr (requires { g.box; }) {
                g.box = {1000, 1000, 2000, 2000};
            }
        });
        // Follows the order in which a double click arrives: press, release, double click,
        // release. The first click selects the object that the double click then opens.
        click(1500, 1500);
        tool.leftDoubleClick(view, At(1500, 1500));
        release(1500, 1500);
        EXPECT_EQ(opened, expected) << static_cast<int>(type);
    }
    clearDrawing();
    opened.clear();
    points(ObjectType::Segment, {{1000, 1000}, {2000, 2000}});
    click(1500, 1500);
    tool.leftDoubleClick(view, At(1500, 1500));
    // Clears the selection, so the double click below has no object to open.
    click(9000, 9000);
    tool.leftDoubleClick(view, At(9000, 9000)); // nothing selected: nothing opens
    EXPECT_EQ(opened, std::vector<std::string>{"polygon"});
}

TEST_F(PointerToolTest, AHundredThousandObjectsAreSelectedByMarqueeAndMovedInOnePass) {
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        // Lays out rows of 300 small squares, 20 units apart. The last row is 99999 / 300 = 333,
        // so the squares end at x = 6990 and y = 7670, inside both the page and the marquee.
        const auto x = I16(1000 + i % 300 * 20);
        const auto y = I16(1000 + i / 300 * 20);
        box(ObjectType::Rectangle, {x, y, I16(x + 10), I16(y + 10)});
    }
    drag({500, 500}, {9000, 9000});
    ASSERT_EQ(edit::CountSelected(doc()), static_cast<std::size_t>(kCount));
    // Presses inside the square at (3000, 3000), since the gaps between squares are as wide as the
    // squares, and moves everything by (100, 200).
    drag({3005, 3005}, {3105, 3205});
    // The back of the list is the first square created, at (1000, 1000).
    EXPECT_EQ(model::ObjectBounds(doc().objects.back()), (Rect{1100, 1200, 1110, 1210}));
    EXPECT_EQ(doc().selectionBounds, (Rect{1100, 1200, 7090, 7870}));
}

} // namespace
} // namespace quillet::tools
