// The Pointer tool and Undo in a real drawing window: mouse messages in device pixels (96 pixels per
// inch, 15 LogicalUnits a pixel, snapping off) go into the view, Delete and Edit > Undo through the
// frame, and the document and the view's pixels are checked afterwards.
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/FrameWindow.h"
#include "tools/Tool.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillet::shell {
namespace {

using model::DrawObject;
using model::ObjectType;
using model::Point;
using model::Rect;
using model::SelectionState;

// Tests put objects straight into the document, send mouse gestures to the view and compare
// selection, boxes, styles and pixels with what is expected. Expected serves both ways: add()
// builds an object from it, and Describe() turns it into the same text that describeDocument()
// makes from the real objects, so whole documents are compared as lists of strings, front to back.
// At() turns LogicalUnits into view pixels, so coordinates in the tables are in units. Tests that
// run a table share one window and deselect, and mostly free the objects too, before the next
// case.
constexpr std::int16_t I16(int v) {
    return static_cast<std::int16_t>(v);
}

// The parts are single bytes, which a stream would print as characters, so Describe() converts
// them to int first.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// A pen and a brush by value, as a user picks them.
struct Style {
    // The defaults are a black pen of dash 0 and width 0 and a white brush of hatch 0. The
    // constructor is not explicit, so a table can write {0, 30} where a Style is wanted.
    Style(std::uint16_t dash_ = 0, std::uint16_t width_ = 0, Rgb pen_ = {}, std::uint16_t hatch_ = 0,
          Rgb fill_ = {255, 255, 255})
        : dash(dash_), width(width_), pen(pen_), hatch(hatch_), fill(fill_) {}
    std::uint16_t dash;
    std::uint16_t width;
    Rgb pen;
    std::uint16_t hatch;
    Rgb fill;
};

// An object as the tests expect to find it: type, stored box, styles by value, group and flag.
struct Expected {
    // What an object needs to be built. The selected flag is left out because add() does not read
    // it; Selected() sets it on a copy.
    Expected(ObjectType type_, Rect box_, Style style_ = {}, std::uint16_t group_ = 0)
        : type(type_), box(box_), style(style_), group(group_) {}
    ObjectType type;
    Rect box;
    Style style;
    // Objects with the same number other than 0 are selected together by a click on one of them;
    // with 0 an object stands alone.
    std::uint16_t group;
    bool selected = false;
};

// Gives one line of text for an object, so that a failed comparison shows at once which value
// differs. The last test's circle, for example, ends in "pen 3/60/0,90,0 fill 4/9,8,7 group 6".
std::string Describe(ObjectType type, const Rect& box, const Style& s, std::uint16_t group, bool selected) {
    std::ostringstream out;
    out << model::ObjectTypeName(type) << " " << box.left << "," << box.top << "," << box.right << ","
        << box.bottom << " pen " << s.dash << "/" << s.width << "/" << int{s.pen.r} << "," << int{s.pen.g}
        << "," << int{s.pen.b} << " fill " << s.hatch << "/" << int{s.fill.r} << "," << int{s.fill.g} << ","
        << int{s.fill.b} << " group " << group << (selected ? " selected" : "");
    return out.str();
}

// Keeps the order of the list, so comparing two results checks the front-to-back order as well.
std::vector<std::string> Describe(const std::vector<Expected>& objects) {
    std::vector<std::string> out;
    for (const Expected& e : objects) {
        out.push_back(Describe(e.type, e.box, e.style, e.group, e.selected));
    }
    return out;
}

// Works on a copy taken by value, which lets tests derive variants from the shared constants F, A,
// B and Z without altering them.
Expected Selected(Expected e, bool selected = true) {
    e.selected = selected;
    return e;
}

Expected WithBox(Expected e, Rect box) {
    e.box = box;
    return e;
}

class PointerWindowTest : public quillet::testing::DrawingWindowTest {
public: // the tables' actions drive the window too
    // A new object goes in front of those already there, so a stack is built by adding its
    // rearmost object first. The reference returned holds until the object is deleted or the
    // document's objects are freed.
    DrawObject& add(const Expected& e) {
        DrawObject& o = *model::CreateObject(doc(), e.type);
        // The visitor is compiled for each kind of geometry, and the branch is chosen at compile
        // time, since a line has no box member to assign.
        VisitGeometry(o, [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, model::BoxGeometry>) {
                g.box = e.box;
            } else if constexpr (std::is_same_v<G, model::LineGeometry>) {
                // A line runs from the box's left top to its right bottom, so equal left and right
                // give a vertical line.
                g = {{e.box.left, e.box.top}, {e.box.right, e.box.bottom}};
            } else {
                ADD_FAILURE() << "add() makes boxes and lines only";
            }
        });
        const Style& s = e.style;
        // Pens and brushes live in tables of the document, and the object keeps a number that
        // starts at 1. Equal styles can therefore share an entry.
        o.pen = model::FindOrAddPen(doc(), s.dash, s.width, s.pen.r, s.pen.g, s.pen.b).value();
        if (e.type != ObjectType::Line) {
            o.fill = model::FindOrAddBrush(doc(), 0, s.hatch, s.fill.r, s.fill.g, s.fill.b).value();
        }
        o.group = e.group;
        return o;
    }
    // Needs at least one point, because the first is read without a check. Pen and brush stay as
    // CreateObject leaves them.
    DrawObject& addPolygon(std::vector<Point> points) {
        DrawObject& o = *model::CreateObject(doc(), ObjectType::Polygon);
        auto& g = o.as<model::PointListGeometry>();
        g.points = std::move(points);
        // The box starts at the first point and grows from there. Starting from zeros would
        // stretch it to the page corner: the points 3000,3000, 4500,3000 and 3750,4500 give
        // 3000,3000,4500,4500.
        g.box = {g.points[0].x, g.points[0].y, g.points[0].x, g.points[0].y};
        for (Point p : g.points) {
            g.box = {std::min(g.box.left, p.x), std::min(g.box.top, p.y), std::max(g.box.right, p.x),
                     std::max(g.box.bottom, p.y)};
        }
        return o;
    }
    // For objects with BoxGeometry, such as rectangles and circles; lines and polygons keep other
    // geometry.
    Rect boxOf(const DrawObject& o) { return o.as<model::BoxGeometry>().box; }

    // The document front to back, styles read back from its tables by value.
    std::vector<std::string> describeDocument() {
        std::vector<std::string> out;
        for (const DrawObject& o : doc().objects) {
            Style s;
            // Number 0 means no table entry, and the defaults of Style stay. An object without a
            // pen therefore reads the same as one with a black pen of dash 0 and width 0.
            if (o.pen != 0) {
                // Numbers start at 1 and the table at 0, so pen 1 is entry 0.
                const model::PenEntry& pen = doc().penTable.at(o.pen - 1u);
                s.dash = pen.dash;
                s.width = pen.width;
                s.pen = {pen.red, pen.green, pen.blue};
            }
            if (o.fill != 0) {
                const model::BrushEntry& brush = doc().brushTable.at(o.fill - 1u);
                s.hatch = brush.hatch;
                s.fill = {brush.red, brush.green, brush.blue};
            }
            Rect box = o.storedBox();
            out.push_back(Describe(o.type, box, s, o.group, o.selected != 0));
        }
        return out;
    }
    // Collects by the objects' own flags, so a test can hold the result against selectedObject and
    // selectionState, which the document keeps separately.
    std::vector<const DrawObject*> selected() {
        std::vector<const DrawObject*> out;
        for (const DrawObject& o : doc().objects) {
            if (o.selected) {
                out.push_back(&o);
            }
        }
        return out;
    }
};

TEST_F(PointerWindowTest, RepeatedClicksStepThroughAStackAndBackToTheFront) {
    DrawObject& back = add({ObjectType::Rectangle, {1440, 1440, 4320, 4320}});
    DrawObject& middle = add({ObjectType::Circle, {2160, 2160, 5040, 5040}});
    DrawObject& front = add({ObjectType::RoundedRect, {2880, 2880, 5760, 5760}});
    add({ObjectType::Rectangle, {7200, 7200, 8640, 8640}}); // never under the mouse, in front of all
    // The point 3600,3600 lies in all three boxes of the stack: 1440 to 4320, 2160 to 5040 and
    // 2880 to 5760. Each click takes the next object behind, and the fourth wraps round to the
    // front.
    for (const DrawObject* expected : {&front, &middle, &back, &front}) {
        click(At(3600, 3600));
        EXPECT_EQ(selected(), std::vector<const DrawObject*>{expected});
        EXPECT_EQ(doc().selectedObject, expected);
    }
}

TEST_F(PointerWindowTest, ShiftInvertsOneObjectAndCtrlDragsTheSelectionFromAnywhere) {
    DrawObject& a = add({ObjectType::Rectangle, {1440, 1440, 2880, 2880}});
    DrawObject& b = add({ObjectType::Rectangle, {4320, 1440, 5760, 2880}});
    click(At(2160, 2160));
    click(At(5040, 2160), Qt::ShiftModifier);
    EXPECT_EQ(doc().selectionState, SelectionState::Several);
    // The bounds are the union of both boxes, from a's left 1440 to b's right 5760.
    EXPECT_EQ(doc().selectionBounds, (Rect{1440, 1440, 5760, 2880}));

    // Shift on a leaves b alone selected, and the same press drags b.
    drag(At(2160, 2160), At(2160 + 900, 2160 + 450), Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::vector<const DrawObject*>{&b});
    EXPECT_EQ(doc().selectedObject, &b);
    // The drag went 900 right and 450 down, so 4320,1440 becomes 5220,1890, although the press was
    // on a.
    EXPECT_EQ(boxOf(b), (Rect{5220, 1890, 6660, 3330}));
    EXPECT_EQ(boxOf(a), (Rect{1440, 1440, 2880, 2880}));

    // Ctrl on empty paper searches nothing and moves the selection.
    drag(At(9000, 9000), At(9000 - 450, 9000 + 900), Qt::ControlModifier);
    EXPECT_EQ(selected(), std::vector<const DrawObject*>{&b});
    // The second move starts from the first one's result: 5220 - 450 = 4770 and 1890 + 900 = 2790.
    EXPECT_EQ(boxOf(b), (Rect{4770, 2790, 6210, 4230}));
    EXPECT_EQ(boxOf(a), (Rect{1440, 1440, 2880, 2880}));
}

struct MarqueeCase {
    const char* name;
    Point from;
    Point to;
    bool selects;
};

// Touching counts as selecting. A marquee ending at x 4320 shares the box's left edge and takes
// it, while one ending at 4305, one pixel of 15 units less, misses. The corners may be given in
// either order.
TEST_F(PointerWindowTest, AMarqueeThatOnlyTouchesAnEdgeSelects) {
    const Rect box{4320, 4320, 5760, 5760};
    const MarqueeCase cases[] = {
        {"reaching the left edge", {1440, 4800}, {4320, 5100}, true},
        {"one pixel short of the left edge", {1440, 4800}, {4305, 5100}, false},
        {"reaching the top right corner from above", {7200, 1440}, {5760, 4320}, true},
        {"one pixel right of the right edge", {7200, 1440}, {5775, 6000}, false},
        {"reaching the bottom edge from below", {4800, 7200}, {5100, 5760}, true},
    };
    DrawObject& target = add({ObjectType::Rectangle, box});
    for (const MarqueeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The target stays the same through all cases, so a selection left by one would make the
        // next pass or fail wrongly.
        edit::DeselectAll(editView());
        drag(At(c.from.x, c.from.y), At(c.to.x, c.to.y));
        EXPECT_EQ(target.selected != 0, c.selects);
        EXPECT_EQ(boxOf(target), box);
    }
}

// A drag in three stages, in units; stops is where the rectangle must be from the first move to
// the end.
struct PageLimitCase {
    const char* name;
    Rect start;
    Point press;
    Point first;  // reaches the page edge with the rectangle
    Point beyond; // off the page
    Rect stops;
};

TEST_F(PointerWindowTest, AGroupMoveStopsAtThePageEdge) {
    // The page is 12240 × 15840 units: 816 × 1056 pixels.
    const PageLimitCase cases[] = {
        {"right",
         {10080, 1440, 11520, 2880},
         {10800, 2160},
         {12000, 2160},
         {13500, 2160},
         {10800, 1440, 12240, 2880}},
        {"bottom",
         {1440, 13680, 2880, 15120},
         {2160, 14400},
         {2160, 15600},
         {2160, 17000},
         {1440, 14400, 2880, 15840}},
        {"left", {1440, 1440, 2880, 2880}, {2160, 2160}, {450, 2160}, {-900, 2160}, {0, 1440, 1440, 2880}},
    };
    for (const PageLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deselecting comes first, while the selected objects still exist; after the free the
        // selection would refer to objects that are gone.
        edit::DeselectAll(editView());
        model::FreeDocumentObjects(doc());
        DrawObject& a = add({ObjectType::Rectangle, c.start, {}, 4});
        DrawObject& b = add({ObjectType::Circle, c.start, {}, 4}); // same group: the click takes both
        click(At(c.press.x, c.press.y));
        ASSERT_EQ(doc().selectionState, SelectionState::Several);
        // The drag is made in single steps so that dragRect can be read while the button is still
        // down.
        press(At(c.press.x, c.press.y));
        moveTo(At(c.first.x, c.first.y));
        // The first move already asks for too much. In the "right" case 1200 units would put the
        // right edge at 12720, so it stops at 12240 after 720 and the left edge comes to 10800.
        EXPECT_EQ(doc().dragRect, c.stops);
        moveTo(At(c.beyond.x, c.beyond.y));
        EXPECT_EQ(doc().dragRect, c.stops); // the mouse goes on, the rectangle stays
        release(At(c.beyond.x, c.beyond.y));
        EXPECT_EQ(boxOf(a), c.stops);
        EXPECT_EQ(boxOf(b), c.stops);
        EXPECT_EQ(doc().selectionBounds, c.stops);
    }
}

struct CornerCase {
    const char* name;
    Qt::KeyboardModifiers keys;
    Rect result;
};

TEST_F(PointerWindowTest, ShiftOnACornerKeepsTheProportionsFromTheFixedCornerToThePress) {
    // The press lies two pixels right of and one above the top-left corner, inside its handle:
    // the proportions kept are those of (6000 − 3030) × (5010 − 2985) units.
    const CornerCase cases[] = {
        {"plain", {}, {1500, 2700, 6000, 5010}},
        // P.y = 5010 − (6000 − 1500) × (5010 − 2985) / (6000 − 3030) = 5010 − 3068
        {"with Shift", Qt::ShiftModifier, {1500, 1942, 6000, 5010}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit::DeselectAll(editView());
        model::FreeDocumentObjects(doc());
        DrawObject& r = add({ObjectType::Rectangle, {3000, 3000, 6000, 5010}});
        // The first click selects the rectangle, as its handles take a press once it is selected.
        click(At(4500, 4005));
        // The corner goes to the mouse itself and keeps no offset from the press: the mouse moves
        // 1530 left from 3030, yet the left edge lands on 1500 and not on 1470. With Shift, x
        // follows the mouse and y is computed.
        drag(At(3030, 2985), At(1500, 2700), c.keys);
        EXPECT_EQ(boxOf(r), c.result);
    }
}

TEST_F(PointerWindowTest, DraggingAPolygonsLeftHandlePastItsRightEdgeMirrorsIt) {
    DrawObject& p = addPolygon({{3000, 3000}, {4500, 3000}, {3750, 4500}});
    click(At(3750, 3600));
    ASSERT_EQ(doc().selectedObject, &p);
    // The handle sits on the middle of the bounding box's left side, at 3000,3750, and not on the
    // polygon's outline.
    drag(At(3000, 3750), At(6000, 3600)); // the left-middle handle; its drag keeps y
    const auto& g = p.as<model::PointListGeometry>();
    // The right edge at 4500 stays fixed and the left goes from 3000 to 6000, so x becomes 9000 -
    // x: 3000 turns into 6000 and 3750 into 5250. The points keep their order, and the box is put
    // back with left before right.
    EXPECT_EQ(g.points, (std::vector<Point>{{6000, 3000}, {4500, 3000}, {5250, 4500}}));
    EXPECT_EQ(g.box, (Rect{4500, 3000, 6000, 4500}));
}

TEST_F(PointerWindowTest, AVerticalLineIsHitFromFourColumnsLeftToThreeRightWhateverItsPen) {
    constexpr int kColumn = 300; // x = 4500 units
    add({ObjectType::Line, {I16(kColumn * 15), 1500, I16(kColumn * 15), 4500}, {0, 300}});
    // Offsets in pixels from the line's column. The hit range is not symmetrical: -4 still hits
    // and 4 does not, and the wide pen does not extend it.
    const std::pair<int, bool> columns[] = {{-5, false}, {-4, true}, {-3, true}, {-1, true}, {0, true},
                                            {1, true},   {2, true},  {3, true},  {4, false}, {20, false}};
    for (const auto& [offset, hits] : columns) {
        SCOPED_TRACE("column x " + std::to_string(offset));
        edit::DeselectAll(editView());
        // Given in pixels, without At(). Row 200 is y 3000, halfway down the line, so its ends
        // play no part.
        click({kColumn + offset, 200});
        EXPECT_EQ(doc().selectionState, hits ? SelectionState::One : SelectionState::None);
    }
}

struct ModifiedCase {
    const char* name;
    Point at;
    bool modifies;
};

// A press on a handle counts as a change even if the mouse does not move and the box stays the
// same, whereas one on the inside does not.
TEST_F(PointerWindowTest, APressAndReleaseOnAHandleMarksTheDrawingModified) {
    const ModifiedCase cases[] = {
        {"bottom-right handle", {5760, 5760}, true},
        {"top-middle handle", {5040, 4320}, true},
        {"the object's inside", {5040, 5040}, false}, // a move by nothing changes nothing
    };
    DrawObject& r = add({ObjectType::Rectangle, {4320, 4320, 5760, 5760}});
    click(At(5040, 5040));
    for (const ModifiedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(doc().selectedObject, &r);
        // Cleared before each click, so that a case does not see the mark left by the one before
        // it.
        doc().modified = 0;
        click(At(c.at.x, c.at.y));
        EXPECT_EQ(doc().modified != 0, c.modifies);
        EXPECT_EQ(window->isChanged(), c.modifies);
        EXPECT_EQ(boxOf(r), (Rect{4320, 4320, 5760, 5760}));
    }
}

struct BandCase {
    const char* name;
    bool grouped; // the two objects share a group: a click takes both
    // A resize needs the handles of an existing selection, so these cases click the first object
    // beforehand.
    bool selectFirst;
    Point from;
    // A stop on the way, so the band drawn there has to be taken away again before the next is
    // drawn.
    Point via;
    Point to;
    bool changesNothing; // then the pixels come back exactly as they were before the press
};

TEST_F(PointerWindowTest, ADragsXorFeedbackLeavesNoTraceWhenItEnds) {
    const BandCase cases[] = {
        {"marquee on empty paper", false, false, {9000, 1440}, {10000, 3000}, {10500, 3600}, true},
        {"marquee over an object", false, false, {900, 900}, {3000, 3000}, {3600, 3300}, false},
        {"move of one object", false, false, {2160, 2160}, {3000, 3000}, {3600, 3300}, false},
        // The band outlines the group's bounds, much of which no object covers.
        {"move of a group", true, false, {2160, 2160}, {3000, 3000}, {3600, 3300}, false},
        {"resize of one object", false, true, {2880, 2880}, {4000, 3500}, {4500, 4200}, false},
        {"resize of a group", true, true, {7200, 7200}, {8000, 7600}, {8600, 8100}, false},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit::DeselectAll(editView());
        model::FreeDocumentObjects(doc());
        const std::uint16_t group = c.grouped ? 1 : 0;
        add({ObjectType::Rectangle, {1440, 1440, 2880, 2880}, {0, 30}, group});
        // Grouped with the rectangle, the two have the bounds 1440,1440 to 7200,7200, whose
        // bottom-right handle is where the group resize begins.
        add({ObjectType::Circle, {5760, 5760, 7200, 7200}, {0, 30}, group});
        if (c.selectFirst) {
            click(At(2160, 2160));
        }
        const QImage before = repainted();
        press(At(c.from.x, c.from.y));
        moveTo(At(c.via.x, c.via.y));
        moveTo(At(c.to.x, c.to.y));
        EXPECT_NE(shown(), before) << "no feedback was drawn";
        release(At(c.to.x, c.to.y));
        // Taken before repainted() runs, because a full repaint would wipe out the very traces
        // looked for. Any remainder of the band makes the two images differ.
        const QImage after = shown();
        EXPECT_EQ(after, repainted());
        if (c.changesNothing) {
            // A marquee that catches nothing leaves no selection, so not even handles may differ
            // from the picture before the press.
            EXPECT_EQ(after, before);
        }
    }
}

// Undo of every kind of record through Edit > Undo. The drawing holds, front to back, F, A, B, Z;
// A and B share group 3, so a click on A selects both.
class PointerUndoTest : public PointerWindowTest {
public:
    // The four objects differ in both pen and brush, so a style given back to the wrong object
    // shows in the comparison. No other object shares F's group 5.
    const Expected F{ObjectType::Rectangle, {7200, 4320, 8640, 5760}, {0, 0, {0, 0, 0}, 0, {200, 0, 0}}, 5};
    const Expected A{
        ObjectType::RoundedRect, {1440, 4320, 2880, 5760}, {1, 45, {0, 0, 255}, 2, {255, 255, 0}}, 3};
    const Expected B{
        ObjectType::Rectangle, {4320, 4320, 5760, 5760}, {0, 30, {255, 0, 0}, 0, {0, 128, 0}}, 3};
    const Expected Z{ObjectType::Circle, {7200, 1440, 8640, 2880}, {2, 15, {10, 20, 30}, 0, {0, 0, 255}}};

    void SetUp() override {
        PointerWindowTest::SetUp();
        // Added from the rear forward, as each new object goes in front; the document then reads
        // F, A, B, Z.
        for (const Expected* e : {&Z, &B, &A, &F}) {
            add(*e);
        }
    }
    // One command serves both directions: after an undo, the next call carries out the action
    // again.
    void undo() { frame->dispatchCommand(CommandId::Undo); }
    bool undoEnabled() {
        // The menu state is brought up to date first, as the action's enabled flag is read from
        // it.
        frame->updateMenuState();
        return frame->action(CommandId::Undo)->isEnabled();
    }
};

struct UndoCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and reach the window
    // through the fixture passed in.
    void (*act)(PointerUndoTest&);
    // Where A and B stand after the action; none when it deleted them.
    std::optional<std::pair<Rect, Rect>> changed;
};

TEST_F(PointerUndoTest, EveryRecordGoesBackAndForthWithFrontPlaceSelectionStylesAndGroups) {
    const UndoCase cases[] = {
        {"Delete key", [](PointerUndoTest& t) { QTest::keyClick(&t.view(), Qt::Key_Delete); }, std::nullopt},
        {"group move", [](PointerUndoTest& t) { t.drag(t.At(2160, 5040), t.At(2160 + 900, 5040 + 450)); },
         std::pair{Rect{2340, 4770, 3780, 6210}, Rect{5220, 4770, 6660, 6210}}},
        // The group's bottom-right handle from (5760, 5760) to (7200, 6480): x scales by 4/3 about
        // 1440, y by 3/2 about 4320.
        {"group resize", [](PointerUndoTest& t) { t.drag(t.At(5760, 5760), t.At(7200, 6480)); },
         std::pair{Rect{1440, 4320, 3360, 6480}, Rect{5280, 4320, 7200, 6480}}},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit::DeselectAll(editView());
        model::FreeDocumentObjects(doc());
        for (const Expected* e : {&Z, &B, &A, &F}) {
            add(*e);
        }
        // Hits A, and group 3 brings B into the selection, so each record covers two objects.
        click(At(2160, 5040));
        ASSERT_EQ(doc().selectionState, SelectionState::Several);
        c.act(*this);

        // The action itself leaves the stacking alone: F is still in front of A and B, and Z
        // behind them.
        const std::vector<Expected> done =
            c.changed ? std::vector<Expected>{F, Selected(WithBox(A, c.changed->first)),
                                              Selected(WithBox(B, c.changed->second)), Z}
                      : std::vector<Expected>{F, Z};
        EXPECT_EQ(describeDocument(), Describe(done));
        ASSERT_TRUE(undoEnabled());

        undo(); // A and B as they were, in front of everything, selected
        EXPECT_EQ(describeDocument(), Describe({Selected(A), Selected(B), F, Z}));
        EXPECT_EQ(doc().selectionState, SelectionState::Several);
        EXPECT_EQ(doc().selectionBounds, (Rect{1440, 4320, 5760, 5760}));

        undo(); // and the action again
        // Unlike after the first action, A and B are now in front of F, because the undo put them
        // there and the redo keeps that place. A repeated deletion leaves nothing selected.
        const std::vector<Expected> redone =
            c.changed ? std::vector<Expected>{Selected(WithBox(A, c.changed->first)),
                                              Selected(WithBox(B, c.changed->second)), F, Z}
                      : std::vector<Expected>{F, Z};
        EXPECT_EQ(describeDocument(), Describe(redone));
        EXPECT_EQ(doc().selectionState, c.changed ? SelectionState::Several : SelectionState::None);

        // A third step shows that the redo left a record that can be undone in turn.
        undo();
        EXPECT_EQ(describeDocument(), Describe({Selected(A), Selected(B), F, Z}));
    }
}

TEST_F(PointerUndoTest, ACreationIsTakenBackAndMadeAgainSelectedInFront) {
    const Expected made{ObjectType::Circle, {2880, 7200, 4320, 8640}, {3, 60, {0, 90, 0}, 4, {9, 8, 7}}, 6};
    click(At(5040, 5040)); // a selection that the creation replaces
    // The object is added without a tool, so the selection and the undo record of a creation are
    // made by hand below. It is selected before RecordCreated is called.
    DrawObject& object = add(made);
    edit::DeselectAll(editView());
    edit::SetSelected(editView(), object, true);
    edit::RecordCreated(editView(), object);

    undo();
    // A and B come back unselected: the creation's record does not restore the selection it
    // replaced.
    EXPECT_EQ(describeDocument(), Describe({F, A, B, Z}));
    EXPECT_EQ(doc().selectionState, SelectionState::None);
    // Undo stays enabled because the circle taken away can be made again.
    EXPECT_TRUE(undoEnabled());

    undo();
    EXPECT_EQ(describeDocument(), Describe({Selected(made), F, A, B, Z}));
    EXPECT_EQ(doc().selectionState, SelectionState::One);
    // The circle is looked up as the document's front object, since the reference taken at its
    // first creation may no longer hold after the undo.
    EXPECT_EQ(doc().selectedObject, &doc().objects.front());

    // A click on empty paper deselects and so ends the record.
    click(At(10000, 12000));
    EXPECT_FALSE(undoEnabled());
}

} // namespace
} // namespace quillet::shell
