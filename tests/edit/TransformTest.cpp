// Quarter turns and mirrors: the worked numbers for each kind of geometry, the commands around a
// selection, and random sequences undone by their inverses.

#include "edit/TransformObjects.h"
#include "edit/TransformSelection.h"

#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace quillet::edit {
namespace {

using namespace model;
using Op = ArrangeOperation;
using testing::FakeEditView;
using testing::ScriptedPrompter;

// Applies quarter turns and mirrors to selected objects and compares the resulting coordinates,
// pixels and orientation codes with worked numbers. Most tests build geometry, mark it selected
// together with the document's selection state and bounds, and call TransformSelection; the
// command test goes through the menu functions to cover undo and the modified flag as well. Random
// sequences are then undone by their inverses and compared through a flat list of numbers. Symbol
// orientation codes are checked against 2 x 2 matrices, and the shift of a symbol's members to the
// origin is checked by itself.
class TransformTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    ScriptedPrompter prompter;
    FakeEditView view{*doc, prompter};

    // The geometry type must be the one that the object type holds, because it is assigned through
    // as<G>().
    template <class G> DrawObject& Add(ObjectType type, G geometry) {
        DrawObject& o = *CreateObject(*doc, type);
        o.as<G>() = std::move(geometry);
        return o;
    }
    // Selects the objects as the Pointer tool leaves them: flags, state, the single object or
    // the union of their bounds.
    void Select(std::initializer_list<DrawObject*> objects) {
        // The first object's bounds replace whatever an earlier selection left, and the others are
        // united with them. Callers pass at least one object.
        for (DrawObject* o : objects) {
            o->selected = 1;
            doc->selectionBounds =
                o == *objects.begin() ? ObjectBounds(*o) : Enclosing(doc->selectionBounds, ObjectBounds(*o));
        }
        doc->selectionState = objects.size() > 1 ? SelectionState::Several : SelectionState::One;
        // The single object is recorded only when it is alone; for several, the selection bounds
        // stand for the group.
        doc->selectedObject = objects.size() == 1 ? *objects.begin() : nullptr;
    }
};

DeviceBitmap OneBitBitmap(std::vector<std::uint8_t> bits, std::int16_t width, std::int16_t height) {
    DeviceBitmap b;
    b.width = width;
    b.height = height;
    // The length of a scan line follows from the data: 4 bytes over 2 lines make 2 bytes each. It
    // has to be computed before the next step moves the bytes away, and the height must not be 0.
    b.widthBytes = static_cast<std::int16_t>(bits.size() / static_cast<std::size_t>(height));
    b.bits = std::move(bits);
    return b;
}

TEST_F(TransformTest, AnObjectAloneTurnsAboutTheCentreOfItsBounds) {
    struct Case {
        const char* name;
        std::vector<Op> ops;
        LineGeometry line;
        LineGeometry expected;
    };
    // Rotate Left about (50, 25) sends (x, y) to (25 + y, 75 - x), so (0, 0) becomes (25, 75). In
    // the odd case (101, 50) becomes (75, -26), and the turned line spans -26 to 75, whose centre
    // 24.5 is cut to 24. Turning right about (50, 24) then gives (74 - y, x - 26), which takes
    // (25, 75) to (-1, -1) and not to the origin.
    const Case cases[] = {
        {"rotate left", {Op::RotateLeft}, {{0, 0}, {100, 50}}, {{25, 75}, {75, -25}}},
        {"left then right", {Op::RotateLeft, Op::RotateRight}, {{0, 0}, {100, 50}}, {{0, 0}, {100, 50}}},
        // The height 101 of the turned line has a truncated centre: one unit away.
        {"odd width", {Op::RotateLeft, Op::RotateRight}, {{0, 0}, {101, 50}}, {{-1, -1}, {100, 49}}},
        {"flip horizontal keeps the first point first",
         {Op::FlipHorizontal},
         {{0, 0}, {100, 50}},
         {{100, 0}, {0, 50}}},
        {"flip vertical", {Op::FlipVertical}, {{0, 0}, {100, 50}}, {{0, 50}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDocumentObjects(*doc);
        DrawObject& line = Add(ObjectType::Line, c.line);
        Select({&line});
        // Each operation works on the result of the one before, so the second turn uses the centre
        // of the turned line.
        for (const Op op : c.ops) {
            TransformSelection(view, op);
        }
        EXPECT_EQ(line.as<LineGeometry>().p1, c.expected.p1);
        EXPECT_EQ(line.as<LineGeometry>().p2, c.expected.p2);
    }
}

// Coordinates turned past the largest word wrap around, as the words of the formats do.
TEST_F(TransformTest, ATurnPastTheLargestWordWrapsAround) {
    struct Case {
        const char* name;
        Op op;
        LineGeometry expected;
    };
    // About (0, 50): Rotate Right (x, y) -> (50 - y, 50 + x), Rotate Left (y - 50, 50 - x).
    const Case cases[] = {
        {"rotate right", Op::RotateRight, {{50, -32690}, {-50, -32746}}},
        {"rotate left", Op::RotateLeft, {{-50, -32746}, {50, -32690}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDocumentObjects(*doc);
        // Turned right, the second point's y is 50 + 32740 = 32790, beyond 32767, and wraps to
        // 32790 - 65536 = -32746. Turned left, the same happens to the first point.
        DrawObject& line = Add(ObjectType::Line, LineGeometry{{-32740, 0}, {32740, 100}});
        Select({&line});
        TransformSelection(view, c.op);
        EXPECT_EQ(line.as<LineGeometry>().p1, c.expected.p1);
        EXPECT_EQ(line.as<LineGeometry>().p2, c.expected.p2);
    }
}

TEST_F(TransformTest, EachKindTurnsItsOwnGeometry) {
    // Rotate Right about (100, 50): (x, y) -> (150 - y, x - 50).
    DrawObject& rect = Add(ObjectType::Rectangle, BoxGeometry{{0, 0, 200, 100}});
    Select({&rect});
    TransformSelection(view, Op::RotateRight);
    // The corners (0, 0) and (200, 100) go to (150, -50) and (50, 150); the box is put back in
    // order, with the smaller values at left and top.
    EXPECT_EQ(rect.as<BoxGeometry>().box, (Rect{50, -50, 150, 150}));

    FreeDocumentObjects(*doc);
    DrawObject& poly =
        Add(ObjectType::Polygon, PointListGeometry{{0, 0, 200, 100}, {{0, 0}, {200, 0}, {100, 100}}});
    Select({&poly});
    TransformSelection(view, Op::RotateRight);
    // The points keep their order in the list while each is turned, and the stored box is turned
    // along with them.
    EXPECT_EQ(poly.as<PointListGeometry>().points, (std::vector<Point>{{150, -50}, {150, 150}, {50, 50}}));
    EXPECT_EQ(poly.as<PointListGeometry>().box, (Rect{50, -50, 150, 150}));

    // A mirror reverses an arc's direction, so its ends change places.
    FreeDocumentObjects(*doc);
    // Mirroring about x = 100 sends the start (200, 0) to (0, 0) and the end (0, 100) to (200,
    // 100). The two are then exchanged, so the arc still covers the mirrored stretch and not the
    // rest of the ellipse.
    DrawObject& arc = Add(ObjectType::Arc, ArcGeometry{{0, 0, 200, 100}, {200, 0}, {0, 100}});
    Select({&arc});
    TransformSelection(view, Op::FlipHorizontal);
    EXPECT_EQ(arc.as<ArcGeometry>().start, (Point{200, 100}));
    EXPECT_EQ(arc.as<ArcGeometry>().end, (Point{0, 0}));
    EXPECT_EQ(arc.as<ArcGeometry>().box, (Rect{0, 0, 200, 100}));
    TransformSelection(view, Op::RotateRight); // a turn keeps the direction
    EXPECT_EQ(arc.as<ArcGeometry>().start, (Point{50, 150}));
    EXPECT_EQ(arc.as<ArcGeometry>().end, (Point{150, -50}));

    // Only the box of a text or a picture moves; the text stays as it was.
    FreeDocumentObjects(*doc);
    DrawObject& text = Add(ObjectType::Text, TextGeometry{{0, 0, 200, 100}, "Tall\r\nText"});
    DrawObject& picture =
        Add(ObjectType::Metafile, MetafileGeometry{{200, 0, 300, 100}, 0, {8, 1, 2, 0, {1, 2}}});
    // Selected together, the two share the centre of their union (0, 0, 300, 100), so the picture
    // moves as well as turns.
    Select({&text, &picture});
    TransformSelection(view, Op::RotateLeft);
    // About (150, 50): (x, y) -> (100 + y, 200 - x).
    EXPECT_EQ(text.as<TextGeometry>().box, (Rect{100, 0, 200, 200}));
    EXPECT_EQ(text.as<TextGeometry>().text, "Tall\r\nText");
    EXPECT_EQ(picture.as<MetafileGeometry>().box, (Rect{100, -100, 200, 0}));
    EXPECT_EQ(picture.as<MetafileGeometry>().picture.bits, (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(TransformTest, ASelectionTurnsAboutItsRectangleWhichTurnsWithItAndRepaintsItsHandles) {
    // Far away from the others and not selected, so it must neither move nor widen the selection's
    // rectangle.
    DrawObject& unselected = Add(ObjectType::Circle, BoxGeometry{{1000, 1000, 1100, 1100}});
    DrawObject& b = Add(ObjectType::Rectangle, BoxGeometry{{200, 0, 300, 100}});
    DrawObject& a = Add(ObjectType::Rectangle, BoxGeometry{{0, 0, 100, 100}});
    Select({&a, &b});
    ASSERT_EQ(doc->selectionBounds, (Rect{0, 0, 300, 100}));

    // About (150, 50): (x, y) -> (200 - y, x - 100).
    TransformSelection(view, Op::RotateRight);
    EXPECT_EQ(a.as<BoxGeometry>().box, (Rect{100, -100, 200, 0}));
    EXPECT_EQ(b.as<BoxGeometry>().box, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(unselected.as<BoxGeometry>().box, (Rect{1000, 1000, 1100, 1100}));
    EXPECT_EQ(doc->selectionBounds, (Rect{100, -100, 200, 200}));
    // Objects are handled from the front of the list, where a was added last, and each is
    // repainted at its old and its new place.
    EXPECT_EQ(view.objectAreas, (std::vector<const DrawObject*>{&a, &a, &b, &b}));
    // The handles are repainted for the old rectangle and for the turned one.
    EXPECT_EQ(view.selectionHandles, (std::vector<Rect>{{0, 0, 300, 100}, {100, -100, 200, 200}}));

    view.clearLog();
    TransformSelection(view, Op::FlipVertical);
    // The rectangle's middle is now y = 50, so y becomes 100 - y and the span from -100 to 0
    // becomes 100 to 200.
    EXPECT_EQ(a.as<BoxGeometry>().box, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(doc->selectionBounds, (Rect{100, -100, 200, 200}));
    // A mirror maps the selection's rectangle onto itself, so its handles need no repainting.
    EXPECT_TRUE(view.selectionHandles.empty());
    EXPECT_EQ(prompter.beeps(), 0);
}

TEST_F(TransformTest, ABitmapMirrorsItsPixelsButATurnOnlyBeepsAndTurnsItsBox) {
    // 10 pixels of 1 bit a scan line, two scan lines: 1100000001 and 0000000011, padded to 16 bits.
    DrawObject& bitmap =
        Add(ObjectType::Bitmap,
            BitmapGeometry{{0, 0, 100, 100}, 0, OneBitBitmap({0xC0, 0x40, 0x00, 0xC0}, 10, 2)});
    // The line widens the selection to (0, 0, 300, 100), so the bitmap's box turns about (150, 50)
    // and not about its own centre.
    DrawObject& line = Add(ObjectType::Line, LineGeometry{{100, 0}, {300, 100}});
    Select({&bitmap, &line});

    TransformSelection(view, Op::RotateRight);
    // The turn leaves the pixels alone and signals that with one beep, but the box still turns
    // with the rest of the selection.
    EXPECT_EQ(prompter.beeps(), 1);
    EXPECT_EQ(bitmap.as<BitmapGeometry>().bitmap.bits, (std::vector<std::uint8_t>{0xC0, 0x40, 0x00, 0xC0}));
    EXPECT_EQ(bitmap.as<BitmapGeometry>().box, (Rect{100, -100, 200, 0}));

    TransformSelection(view, Op::FlipHorizontal);
    // Only the 10 pixels are reversed, not the 16 stored bits: 1100000001 becomes 1000000011,
    // stored as 80 C0, and 0000000011 becomes 1100000000, stored as C0 00.
    EXPECT_EQ(bitmap.as<BitmapGeometry>().bitmap.bits, (std::vector<std::uint8_t>{0x80, 0xC0, 0xC0, 0x00}));
    TransformSelection(view, Op::FlipVertical);
    // The two scan lines change places and keep their bytes.
    EXPECT_EQ(bitmap.as<BitmapGeometry>().bitmap.bits, (std::vector<std::uint8_t>{0xC0, 0x00, 0x80, 0xC0}));
    EXPECT_EQ(prompter.beeps(), 1);
}

TEST_F(TransformTest, EachCommandRecordsTheSelectionForUndoAndMarksTheDrawingChanged) {
    struct Case {
        const char* name;
        // The menu functions share one signature, so the table can hold them as plain function
        // pointers.
        void (*command)(EditView&);
        Rect expected;
    };
    // About (150, 100).
    const Case cases[] = {
        {"rotate left", RotateLeft, {50, 50, 250, 150}},
        {"rotate right", RotateRight, {50, 50, 250, 150}},
        {"flip horizontal", FlipHorizontal, {100, 0, 200, 200}},
        {"flip vertical", FlipVertical, {100, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDocumentObjects(*doc);
        DrawObject& box = Add(ObjectType::Rectangle, BoxGeometry{{100, 0, 200, 200}});
        // The box is centred on (150, 100), 50 to each side and 100 up and down; a turn in either
        // direction exchanges these, giving 50 to 250 across and 50 to 150 down. A mirror gives
        // the same box back, so in those cases only the modified flag and the change count show
        // that the command ran.
        Select({&box});
        doc->modified = 0;
        view.clearLog();
        c.command(view);
        EXPECT_EQ(doc->modified, 1);
        EXPECT_EQ(view.changes, 1);
        EXPECT_EQ(doc->objects.front().as<BoxGeometry>().box, c.expected);
        UndoCommand(view);
        ASSERT_EQ(doc->objects.size(), 1u);
        // The object is read from the list again and not through the reference above, so the check
        // holds whether undo puts back the same object or another one.
        EXPECT_EQ(doc->objects.front().as<BoxGeometry>().box, (Rect{100, 0, 200, 200}));
    }

    // Nothing selected: nothing moves, but the steps around the transform still run.
    DeselectAll(view);
    doc->modified = 0;
    view.clearLog();
    RotateRight(view);
    EXPECT_EQ(doc->objects.front().as<BoxGeometry>().box, (Rect{100, 0, 200, 200}));
    // A record is made even though it covers no moved object, and the drawing still counts as
    // modified.
    EXPECT_EQ(UndoKindOf(view), UndoKind::Changed);
    EXPECT_EQ(doc->modified, 1);
    EXPECT_TRUE(view.objectAreas.empty());
}

// Every coordinate, bit and code of an object, children included, for comparing geometry.
void Fingerprint(const DrawObject& o, std::vector<int>& out) {
    // The type comes first, so objects with equal numbers but of different kinds do not compare
    // equal.
    out.push_back(static_cast<int>(o.type));
    auto point = [&](Point p) {
        out.push_back(p.x);
        out.push_back(p.y);
    };
    auto rect = [&](const Rect& r) {
        point({r.left, r.top});
        point({r.right, r.bottom});
    };
    VisitGeometry(o, [&](const auto& g) {
        using G = std::decay_t<decltype(g)>;
        // A line has no stored box, only its two points; the other kinds have a box and may add
        // more below.
        if constexpr (std::is_same_v<G, LineGeometry>) {
            point(g.p1);
            point(g.p2);
        } else {
            // For a text or a metafile the box is the whole entry, because the transforms leave
            // the contents alone.
            rect(g.box);
        }
        if constexpr (std::is_same_v<G, ArcGeometry>) {
            point(g.start);
            point(g.end);
        } else if constexpr (std::is_same_v<G, PointListGeometry>) {
            for (const Point p : g.points) {
                point(p);
            }
        } else if constexpr (std::is_same_v<G, BitmapGeometry>) {
            // Whole bytes are compared, so the padding bits at the end of a scan line count too.
            out.insert(out.end(), g.bitmap.bits.begin(), g.bitmap.bits.end());
        } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
            // Only the size of the layout box counts: a nested symbol's moves with its members'
            // rebase without it.
            out.push_back(g.layoutBox.right - g.layoutBox.left);
            out.push_back(g.layoutBox.bottom - g.layoutBox.top);
            out.push_back(g.orientation);
            // Members are added by recursion, so a difference at any depth reaches the outer
            // vector.
            for (const DrawObject& child : g.children) {
                Fingerprint(child, out);
            }
        }
    });
}

// Objects are appended in list order, so a changed order also shows as a difference.
std::vector<int> Fingerprint(const ObjectList& list) {
    std::vector<int> out;
    for (const DrawObject& o : list) {
        Fingerprint(o, out);
    }
    return out;
}

// Opposite turns undo each other, and a mirror undoes itself.
Op Inverse(Op op) {
    return op == Op::RotateLeft ? Op::RotateRight : op == Op::RotateRight ? Op::RotateLeft : op;
}

// Objects of every kind at random places within (0, 0, 2000, 2000).
struct RandomGeometry {
    // Seeded by the caller, which makes a failing round repeatable.
    std::mt19937 rng;

    std::int16_t Coordinate() {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, 2000)(rng));
    }
    Point APoint() { return {Coordinate(), Coordinate()}; }
    // The two points may be drawn in either order, since the box made from two opposite corners is
    // the same.
    Rect ABox() { return NormalisedBox(APoint(), APoint()); }

    ObjectPtr Make(ObjectType type) {
        auto o = MakeObject(type);
        VisitGeometry(*o, [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeometry>) {
                g = {APoint(), APoint()};
            } else {
                g.box = ABox();
            }
            if constexpr (std::is_same_v<G, ArcGeometry>) {
                g.start = APoint();
                g.end = APoint();
            } else if constexpr (std::is_same_v<G, PointListGeometry>) {
                // The points are drawn independently of the box and need not lie inside it; the
                // test only asks that both come back.
                for (int i = 0; i < 5; ++i) {
                    g.points.push_back(APoint());
                }
            } else if constexpr (std::is_same_v<G, BitmapGeometry>) {
                // Three scan lines of 13 pixels take 2 bytes each, 6 in total. The 3 padding bits
                // of a line are random as well.
                std::vector<std::uint8_t> bits(6);
                for (std::uint8_t& b : bits) {
                    b = static_cast<std::uint8_t>(rng());
                }
                g.bitmap = OneBitBitmap(std::move(bits), 13, 3);
            } else if constexpr (std::is_same_v<G, TextGeometry>) {
                g.text = "text";
            } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
                // Members relative to the box's corner, their union starting there, as a symbol
                // is made; one nested symbol of its own.
                g.layoutBox = g.box;
                for (const ObjectType t : {ObjectType::Line, ObjectType::Pie, ObjectType::Bezier}) {
                    g.children.pushBack(Make(t));
                }
                // Limits the nesting to one level: the outer symbol raises depth to 1 while the
                // inner one is made, so the inner one adds no symbol of its own.
                if (depth < 1) {
                    ++depth;
                    g.children.pushBack(Make(ObjectType::Symbol));
                    --depth;
                }
                // A transform ends with the members' union at the origin, so they must start there
                // too, or the inverse sequence could not bring back their coordinates.
                RebaseChildren(g.children);
                // The rebase moved the nested symbol's box but not its layout box, so the two are
                // made equal again.
                for (DrawObject& child : g.children) {
                    if (auto* nested = child.tryAs<SymbolGeometry>()) {
                        nested->layoutBox = nested->box;
                    }
                }
                // One of the eight orientation codes, 0 to 7.
                g.orientation = static_cast<std::uint16_t>(rng() % 8);
            }
        });
        return o;
    }
    int depth = 0;
};

constexpr ObjectType kEveryType[] = {
    ObjectType::Line,    ObjectType::Text,     ObjectType::Rectangle, ObjectType::RoundedRect,
    ObjectType::Circle,  ObjectType::Arc,      ObjectType::Pie,       ObjectType::Polygon,
    ObjectType::Segment, ObjectType::Bezier,   ObjectType::OpenCurve, ObjectType::ClosedCurve,
    ObjectType::Bitmap,  ObjectType::Metafile, ObjectType::Symbol,
};

// A selection whose rectangle has even sides turns about a centre that no truncation moves, so a
// sequence followed by its inverse gives every object back as it was.
TEST_F(TransformTest, ASequenceFollowedByItsInverseGivesTheGeometryBack) {
    RandomGeometry random{std::mt19937(12)};
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        FreeDocumentObjects(*doc);
        for (const ObjectType type : kEveryType) {
            // One object of each kind, selected by its flag alone, since the state and the bounds
            // are set once for the whole list below.
            doc->objects.pushFront(random.Make(type));
            doc->objects.front().selected = 1;
        }
        doc->selectionState = SelectionState::Several;
        // Set by hand and not as the union of the objects, which could have odd sides. The centre
        // is exactly (1000, 1000), so coordinates from 0 to 2000 stay within that range under the
        // four operations and cannot wrap.
        doc->selectionBounds = {0, 0, 2000, 2000};
        const std::vector<int> before = Fingerprint(doc->objects);
        std::vector<Op> ops;
        for (int i = std::uniform_int_distribution<int>(1, 6)(random.rng); i > 0; --i) {
            ops.push_back(static_cast<Op>(random.rng() % 4));
        }
        for (const Op op : ops) {
            TransformSelection(view, op);
        }
        // The inverses are applied last to first, because turns and mirrors do not commute.
        for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
            TransformSelection(view, Inverse(*it));
        }
        EXPECT_EQ(Fingerprint(doc->objects), before);
        EXPECT_EQ(doc->selectionBounds, (Rect{0, 0, 2000, 2000}));
    }
}

// The symmetries as 2 × 2 matrices in screen coordinates (y downward), independent of the table.
using Matrix = std::array<int, 4>; // a, b, c, d: x' = a x + b y, y' = c x + d y

// With y pointing down, Rotate Right sends (1, 0), a point to the right, to (0, 1), a point below:
// x' = -y and y' = x.
Matrix MatrixOf(Op op) {
    switch (op) {
    case Op::RotateLeft:
        return {0, 1, -1, 0};
    case Op::RotateRight:
        return {0, -1, 1, 0};
    case Op::FlipHorizontal:
        return {-1, 0, 0, 1};
    case Op::FlipVertical:
        return {1, 0, 0, -1};
    }
    // Reached only for a value outside the four operations; the zero matrix equals none of the
    // symmetries, so a comparison with one would fail.
    return {};
}

// m applied after n.
Matrix After(const Matrix& m, const Matrix& n) {
    // The product m x n. Flip Vertical after Rotate Right is {1, 0, 0, -1} times {0, -1, 1, 0},
    // which gives {0, -1, -1, 0}, the matrix of code 5.
    return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3]};
}

// The codes by the operations that make them from code 0.
Matrix MatrixOfCode(std::uint16_t code) {
    // The position in the list is the code. Code 2, both mirrors together, is the half turn {-1,
    // 0, 0, -1}. A code above 7 makes at() throw.
    const std::vector<std::vector<Op>> sequences = {
        {},
        {Op::FlipHorizontal},
        {Op::FlipHorizontal, Op::FlipVertical},
        {Op::FlipVertical},
        {Op::RotateRight},
        {Op::RotateRight, Op::FlipVertical},
        {Op::RotateLeft},
        {Op::RotateLeft, Op::FlipVertical},
    };
    Matrix m{1, 0, 0, 1};
    for (const Op op : sequences.at(code)) {
        m = After(MatrixOf(op), m);
    }
    return m;
}

TEST(OrientationTest, TheTableComposesTheSymmetriesAndEachCodeIsItsOperations) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::uint16_t code = 0;
        Matrix composed{1, 0, 0, 1};
        // Counts down to 0 inclusive, so a round applies 1 to 8 operations.
        for (int i = static_cast<int>(rng() % 8); i >= 0; --i) {
            const auto op = static_cast<Op>(rng() % 4);
            code = OrientationTable(code, op);
            // The new operation goes on the left because it is applied after those already
            // composed, matching the step the table has just made.
            composed = After(MatrixOf(op), composed);
        }
        ASSERT_EQ(MatrixOfCode(code), composed) << "round " << round;
    }
    for (std::uint16_t code = 0; code < 8; ++code) {
        Matrix m{1, 0, 0, 1};
        // Only the combined effect is compared, so the function may list other operations than the
        // table above, provided they lead to the same matrix.
        for (const Op op : OrientationOperations(code)) {
            m = After(MatrixOf(op), m);
        }
        EXPECT_EQ(m, MatrixOfCode(code)) << code;
    }
    EXPECT_TRUE(OrientationOperations(8).empty());
    // A code out of range is treated as 0, whose right turn is 4. Taken modulo 8 it would be 1,
    // and the result 5.
    EXPECT_EQ(OrientationTable(9, Op::RotateRight), 4);
}

TEST_F(TransformTest, ASymbolTurnsItsNestedMembersAndStepsItsOrientation) {
    DrawObject& symbol = *CreateObject(*doc, ObjectType::Symbol);
    auto& g = symbol.as<SymbolGeometry>();
    g.box = g.layoutBox = {1000, 1000, 1400, 1100};
    auto line = MakeObject(ObjectType::Line);
    line->as<LineGeometry>() = {{0, 0}, {400, 100}};
    // The reference is taken before the pointer is moved into the list; the move passes on
    // ownership and leaves the object where it is, so the reference stays usable.
    const DrawObject& lineRef = *line;
    auto nested = MakeObject(ObjectType::Symbol);
    auto& n = nested->as<SymbolGeometry>();
    n.box = n.layoutBox = {300, 0, 400, 50};
    auto inner = MakeObject(ObjectType::Rectangle);
    // Relative to the nested symbol's corner, just as the line and the nested symbol are relative
    // to the outer one's.
    inner->as<BoxGeometry>().box = {0, 0, 100, 50};
    const DrawObject& innerRef = *inner;
    n.children.pushBack(std::move(inner));
    g.children.pushBack(std::move(line));
    g.children.pushBack(std::move(nested));
    Select({&symbol});

    // The box turns about its centre (1200, 1050); the members about (200, 50) within it, then
    // move so that their union starts at (0, 0); the nested member's own member about (50, 25).
    TransformSelection(view, Op::RotateRight);
    EXPECT_EQ(g.box, (Rect{1150, 850, 1250, 1250}));
    EXPECT_EQ(g.layoutBox, g.box);
    EXPECT_EQ(g.orientation, 4);
    // About (200, 50) a member's (x, y) goes to (250 - y, x - 150), so the line becomes (250,
    // -150) to (150, 250). The union of the members then starts at (150, -150), and moving that to
    // the origin gives (100, 0) and (0, 400).
    EXPECT_EQ(lineRef.as<LineGeometry>().p1, (Point{100, 0}));
    EXPECT_EQ(lineRef.as<LineGeometry>().p2, (Point{0, 400}));
    EXPECT_EQ(n.box, (Rect{50, 300, 100, 400}));
    // The nested layout box is turned but not moved by the rebase: it stays at (200, 150), while
    // the box beside it has gone by (-150, 150) to (50, 300).
    EXPECT_EQ(n.layoutBox, (Rect{200, 150, 250, 250}));
    EXPECT_EQ(n.orientation, 4);
    EXPECT_EQ(innerRef.as<BoxGeometry>().box, (Rect{0, 0, 50, 100}));

    TransformSelection(view, Op::FlipVertical);
    EXPECT_EQ(g.orientation, 5);
    EXPECT_EQ(n.orientation, 5);
    // Starting again from code 0, one Flip Vertical gives 3 and a second returns to 0.
    g.orientation = 0;
    TransformSelection(view, Op::FlipVertical);
    TransformSelection(view, Op::FlipVertical);
    EXPECT_EQ(g.orientation, 0);
}

TEST(RebaseChildrenTest, TheUnionOfTheMembersMovesToTheOriginAndNestedMembersStay) {
    ObjectList list;
    // The return type is written out because a deduced one would drop the reference, and the
    // geometry would be assigned to a copy.
    auto add = [&](ObjectType type) -> DrawObject& {
        list.pushBack(MakeObject(type));
        return list.back();
    };
    add(ObjectType::Line).as<LineGeometry>() = {{-50, 100}, {10, 200}};
    add(ObjectType::Arc).as<ArcGeometry>() = {{0, 30, 100, 130}, {100, 80}, {0, 80}};
    add(ObjectType::Segment).as<PointListGeometry>() = {{20, 40, 40, 60}, {{20, 40}, {40, 60}}};
    DrawObject& symbol = add(ObjectType::Symbol);
    symbol.as<SymbolGeometry>().box = {0, 50, 10, 60};
    symbol.as<SymbolGeometry>().children.pushBack(MakeObject(ObjectType::Circle));
    symbol.as<SymbolGeometry>().children.front().as<BoxGeometry>().box = {0, 0, 10, 10};

    RebaseChildren(list); // the union is (-50, 30, 100, 200)
    // The shift is (50, -30) for the whole list, so (-50, 100) becomes (0, 70).
    EXPECT_EQ(list.at(0).as<LineGeometry>().p1, (Point{0, 70}));
    EXPECT_EQ(list.at(0).as<LineGeometry>().p2, (Point{60, 170}));
    EXPECT_EQ(list.at(1).as<ArcGeometry>().box, (Rect{50, 0, 150, 100}));
    EXPECT_EQ(list.at(1).as<ArcGeometry>().start, (Point{150, 50}));
    EXPECT_EQ(list.at(1).as<ArcGeometry>().end, (Point{50, 50}));
    EXPECT_EQ(list.at(2).as<PointListGeometry>().points, (std::vector<Point>{{70, 10}, {90, 30}}));
    EXPECT_EQ(list.at(2).as<PointListGeometry>().box, (Rect{70, 10, 90, 30}));
    EXPECT_EQ(symbol.as<SymbolGeometry>().box, (Rect{50, 20, 60, 30}));
    // The nested member is measured from its symbol's corner, so shifting it as well would move it
    // twice.
    EXPECT_EQ(symbol.as<SymbolGeometry>().children.front().as<BoxGeometry>().box, (Rect{0, 0, 10, 10}));
}

} // namespace
} // namespace quillet::edit
