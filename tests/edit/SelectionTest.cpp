/*
 * Checks how selecting keeps the objects' flags and the document's selection state, single object
 * and bounds in step, over a view that logs what it is asked to repaint. Single calls are compared
 * with tables worked out by hand; batches and the group call are compared with something slower
 * and plainer, a model that recounts the list or the separate calls they replace. The last part
 * moves objects of each geometry kind, including past the 16-bit range. Logs are cleared between
 * the setup and the call under test, so that setup repaints do not count.
 */
#include "edit/Selection.h"

#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

namespace quillet::edit {
namespace {

using namespace model;
using testing::FakeEditView;
using testing::ScriptedPrompter;

// The casts are needed because braces refuse to narrow an int to 16 bits; they let the tests
// compute corners in plain int. A value outside -32768 to 32767 would wrap.
Rect R(int l, int t, int r, int b) {
    return {static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
            static_cast<std::int16_t>(b)};
}

class SelectionTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    ScriptedPrompter prompter;
    FakeEditView view{*doc, prompter};

    // The new object goes to the front of the list, so tests that want index order to equal list
    // order create the last one first. Group 0 means no group.
    DrawObject& Box(Rect box, std::uint16_t group = 0) {
        DrawObject& o = *CreateObject(*doc, ObjectType::Rectangle);
        o.as<BoxGeometry>().box = box;
        o.group = group;
        return o;
    }
};

// One object after another through the three states, with the handle squares each step must
// repaint: the old multiple-selection rectangle, then the new one or the single object's box.
TEST_F(SelectionTest, SetSelectedStepsThroughTheStates) {
    DrawObject& c = Box(R(500, 500, 600, 650));
    DrawObject& b = Box(R(200, 300, 250, 320));
    DrawObject& a = Box(R(0, 10, 100, 110));
    const Rect ab = R(0, 10, 250, 320), abc = R(0, 10, 600, 650), bc = R(200, 300, 600, 650);
    struct Step {
        const char* name;
        DrawObject* object;
        bool flag;
        SelectionState state;
        // While several are selected this still names the object that was last selected alone,
        // even after that one is dropped, as in the step that drops a.
        DrawObject* selectedObject;
        Rect bounds; // checked while Several
        // In the order of the repaints, with repeats: selecting c again changes no flag yet
        // repaints abc twice, once as the old and once as the new rectangle.
        std::vector<Rect> handles;
        // Objects whose marks are repainted: the one changed, and one whose handles change
        // colour between black (alone) and gray (among several).
        std::vector<const DrawObject*> marks;
    };
    const Step steps[] = {
        {"select a", &a, true, SelectionState::One, &a, {}, {R(0, 10, 100, 110)}, {&a}},
        {"add b: a turns gray", &b, true, SelectionState::Several, &a, ab, {ab}, {&b, &a}},
        {"add c", &c, true, SelectionState::Several, &a, abc, {ab, abc}, {&c}},
        {"c again", &c, true, SelectionState::Several, &a, abc, {abc, abc}, {}},
        {"drop a", &a, false, SelectionState::Several, &a, bc, {abc, bc}, {&a}},
        {"drop b: c turns black",
         &b,
         false,
         SelectionState::One,
         &c,
         {},
         {bc, R(500, 500, 600, 650)},
         {&b, &c}},
        {"drop c", &c, false, SelectionState::None, nullptr, {}, {}, {&c}},
        {"drop c again", &c, false, SelectionState::None, nullptr, {}, {}, {}},
    };
    // The steps build on each other, since the selection is not reset between them; just the log
    // is.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        view.clearLog();
        SetSelected(view, *s.object, s.flag);
        EXPECT_EQ(s.object->selected, s.flag ? 1 : 0);
        EXPECT_EQ(doc->selectionState, s.state);
        EXPECT_EQ(doc->selectedObject, s.selectedObject);
        if (s.state == SelectionState::Several) {
            EXPECT_EQ(doc->selectionBounds, s.bounds);
        }
        EXPECT_EQ(view.selectionHandles, s.handles);
        EXPECT_EQ(view.objectHandles, s.marks);
        EXPECT_EQ(view.changes, 0);
    }
    EXPECT_EQ(CountSelected(*doc), 0u);
}

// The selection operations as the one-by-one algorithm defines them, written out plainly: every
// call recounts the whole list. The batch must end in the same state.
struct Reference {
    SelectionState state = SelectionState::None;
    // Not an address: it holds the object's index plus one, with null for none, and must not be
    // dereferenced. Like the document's selectedObject it keeps its value while several are
    // selected.
    const DrawObject* selected = nullptr;
    Rect bounds;
    std::vector<bool> flags;
    // A set, as the batch may merge repeats and leave out steps in between; its sorted order is
    // also what std::includes needs below.
    std::set<std::tuple<int, int, int, int>> handles;

    void set(const std::vector<Rect>& boxes, std::size_t i, bool flag) {
        flags[i] = flag;
        // The old rectangle has to be noted before bounds is overwritten further down.
        if (state == SelectionState::Several) {
            handles.insert({bounds.left, bounds.top, bounds.right, bounds.bottom});
        }
        std::size_t count = 0;
        Rect u;
        std::size_t only = 0;
        for (std::size_t k = 0; k < flags.size(); ++k) {
            if (!flags[k]) {
                continue;
            }
            const Rect r = boxes[k];
            u = count == 0 ? r
                           : R(std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                               std::max(u.bottom, r.bottom));
            only = k;
            ++count;
        }
        if (count > 1) {
            state = SelectionState::Several;
            // Written for several objects alone; in the other states bounds keeps an old value, so
            // it may be compared in this state only.
            bounds = u;
            handles.insert({u.left, u.top, u.right, u.bottom});
        } else if (count == 1) {
            state = SelectionState::One;
            selected = reinterpret_cast<const DrawObject*>(only + 1); // resolved by the caller
            handles.insert({boxes[only].left, boxes[only].top, boxes[only].right, boxes[only].bottom});
        } else {
            state = SelectionState::None;
            selected = nullptr;
        }
    }
};

TEST_F(SelectionTest, BatchEndsAsTheOneByOneCallsWould) {
    // The fixed seed repeats the same rounds, so a failing round number can be run again. An added
    // or removed random() call shifts what the rounds after it do.
    std::mt19937 random(7);
    // Rounds 300 to 449 only select, as a marquee does, which puts the count off to the end; the
    // rounds from 450 make their selecting calls by visit() walks over the whole list.
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        // Clearing the list removes the objects without telling the selection code, so the state
        // and the pointer into the list are reset by hand.
        doc->objects.clear();
        doc->selectionState = SelectionState::None;
        doc->selectedObject = nullptr;
        const std::size_t n = 2 + random() % 5;
        std::vector<Rect> boxes;
        std::vector<DrawObject*> objects;
        for (std::size_t i = 0; i < n; ++i) {
            const int x = static_cast<int>(random() % 1000), y = static_cast<int>(random() % 1000);
            boxes.push_back(R(x, y, x + 10 + static_cast<int>(random() % 300), y + 5));
        }
        // Built from the last to the first so that objects[i], boxes[i] and the i-th place in the
        // list agree.
        for (std::size_t i = n; i-- > 0;) {
            objects.insert(objects.begin(), &Box(boxes[i]));
        }
        // Start from a selection made one call at a time, then compare a random run of calls.
        Reference ref;
        ref.flags.assign(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            if (random() % 2 != 0) {
                SetSelected(view, *objects[i], true);
                ref.set(boxes, i, true);
            }
        }
        const std::size_t known = reinterpret_cast<std::size_t>(ref.selected);
        const DrawObject* startSelected = doc->selectedObject;
        ASSERT_EQ(startSelected, known ? objects[known - 1] : nullptr);
        const SelectionState startState = doc->selectionState;
        const Rect startBounds = doc->selectionBounds;
        ref.handles.clear();
        view.clearLog();

        // Counts flips, not calls: selecting an object that is already selected adds nothing,
        // while dropping it and selecting it again adds two.
        std::vector<std::size_t> changed(n, 0);
        SelectionBatch batch(view);
        std::size_t calls = 0;
        const auto call = [&](std::size_t i, bool flag, bool visiting) {
            // Must come before ref.set, which overwrites the old flag.
            if (ref.flags[i] != flag) {
                ++changed[i];
            }
            ref.set(boxes, i, flag);
            if (visiting) {
                batch.visit(*objects[i], true);
            } else {
                batch.set(*objects[i], flag);
            }
            ++calls;
        };
        // From 0 to 7 calls, so a batch without calls occurs too. From round 300 the flag is true
        // without drawing a random number for it.
        if (round < 450) {
            for (std::size_t c = random() % 8; c > 0; --c) {
                call(random() % n, round >= 300 || random() % 2 != 0, false);
            }
        } else {
            // Calls before a walk, one or two walks, and at times a call after the last one.
            const unsigned shape = random() % 8;
            if ((shape & 1) != 0) {
                call(random() % n, random() % 2 != 0, false);
            }
            // The bits of shape are independent: 1 puts a call before the walks, 2 adds a second
            // walk, 4 puts a call after them. With 6 there are two walks and a closing call.
            for (unsigned walks = 1 + (shape >> 1 & 1); walks > 0; --walks) {
                for (std::size_t i = 0; i < n; ++i) {
                    if (random() % 3 == 0) {
                        call(i, true, true);
                    } else {
                        // Passing false reports an object the walk goes by and is not a
                        // deselection: the model is not told, and an object selected before stays
                        // selected.
                        batch.visit(*objects[i], false);
                    }
                }
            }
            if ((shape & 4) != 0) {
                call(random() % n, random() % 2 != 0, false);
            }
        }
        // The document is compared after this call, as the batch may put the count off until here.
        batch.finish();

        EXPECT_EQ(doc->selectionState, ref.state);
        const std::size_t k = reinterpret_cast<std::size_t>(ref.selected);
        EXPECT_EQ(doc->selectedObject, calls == 0 ? startSelected : k ? objects[k - 1] : nullptr);
        if (ref.state == SelectionState::Several) {
            EXPECT_EQ(doc->selectionBounds, ref.bounds);
        }
        // Each change repaints the object's marks, and so does a change of its handles' colour:
        // alone before and among several after, or among several before and alone after.
        std::multiset<const DrawObject*> marks(view.objectHandles.begin(), view.objectHandles.end());
        for (std::size_t i = 0; i < n; ++i) {
            // An object that was alone and is still selected among several is marked once more
            // than it was flipped. With a alone and b added, a is expected once and b once.
            // ref.flags[i] leaves out an object that was dropped, which has just the marks of its
            // flips.
            const bool grayed = calls > 0 && startState == SelectionState::One &&
                                startSelected == objects[i] && ref.state == SelectionState::Several &&
                                ref.flags[i];
            // The reverse: when b is dropped from a and b, a was not flipped but is expected once
            // for its colour.
            const bool blackened = calls > 0 && startState == SelectionState::Several &&
                                   ref.state == SelectionState::One && doc->selectedObject == objects[i];
            EXPECT_EQ(marks.count(objects[i]), changed[i] + (grayed || blackened ? 1 : 0)) << "object " << i;
        }
        // Every repainted handle rectangle is one the calls would repaint, and the first and last
        // selections' handles are among them.
        std::set<std::tuple<int, int, int, int>> got;
        for (const Rect& r : view.selectionHandles) {
            got.insert({r.left, r.top, r.right, r.bottom});
        }
        // A subset, not an equal set: the batch may skip rectangles that existed only between two
        // calls, but may not repaint one the single calls would not have.
        EXPECT_TRUE(std::includes(ref.handles.begin(), ref.handles.end(), got.begin(), got.end()));
        // Handles drawn before the batch must be repainted, or they would stay on the screen
        // beside the new ones.
        if (calls > 0 && startState == SelectionState::Several) {
            EXPECT_TRUE(
                got.count({startBounds.left, startBounds.top, startBounds.right, startBounds.bottom}));
        }
        if (calls > 0 && ref.state == SelectionState::Several) {
            EXPECT_TRUE(got.count({ref.bounds.left, ref.bounds.top, ref.bounds.right, ref.bounds.bottom}));
        }
        if (calls == 0) {
            EXPECT_TRUE(view.selectionHandles.empty());
        }
    }
}

TEST_F(SelectionTest, DeselectAllClearsFlagsStateAndUndo) {
    DrawObject& b = Box(R(0, 0, 10, 10));
    Box(R(50, 50, 60, 60));
    DrawObject& a = Box(R(100, 0, 110, 10));
    SetSelected(view, a, true);
    SetSelected(view, b, true);
    // Fills the undo record, so that the checks for None and an empty buffer below show that
    // DeselectAll discarded it.
    RecordChanged(view);
    ASSERT_EQ(UndoKindOf(view), UndoKind::Changed);
    view.clearLog();

    DeselectAll(view);
    EXPECT_EQ(CountSelected(*doc), 0u);
    EXPECT_EQ(doc->selectionState, SelectionState::None);
    EXPECT_EQ(doc->selectedObject, nullptr);
    // One rectangle, the union of a and b, for the whole operation; the box in the middle of the
    // list was not selected and gets no mark.
    EXPECT_EQ(view.selectionHandles, std::vector<Rect>{R(0, 0, 110, 10)});
    EXPECT_EQ(view.objectHandles, (std::vector<const DrawObject*>{&a, &b}));
    EXPECT_EQ(UndoKindOf(view), UndoKind::None);
    EXPECT_TRUE(view.record.buffer.empty());
}

TEST_F(SelectionTest, GroupMembersJoinTheSelection) {
    DrawObject& far = Box(R(900, 900, 950, 950), 3);
    DrawObject& other = Box(R(0, 0, 5, 5), 4);
    DrawObject& near = Box(R(100, 100, 120, 120), 3);
    DrawObject& clicked = Box(R(10, 20, 30, 40), 3);
    SetSelected(view, clicked, true);
    view.clearLog();

    // near and far join in one step: the single handle repaint is the final union, without the
    // smaller 10, 20 to 120, 120 in between, and other with group 4 is passed over.
    SelectGroupMembers(view, clicked);
    EXPECT_EQ(far.selected, 1);
    EXPECT_EQ(near.selected, 1);
    EXPECT_EQ(other.selected, 0);
    EXPECT_EQ(doc->selectionState, SelectionState::Several);
    EXPECT_EQ(doc->selectionBounds, R(10, 20, 950, 950));
    // The clicked object was alone; among several its handles turn gray.
    EXPECT_EQ(view.objectHandles, (std::vector<const DrawObject*>{&near, &far, &clicked}));
    EXPECT_EQ(view.selectionHandles, std::vector<Rect>{R(10, 20, 950, 950)});

    // No group: nothing at all happens.
    view.clearLog();
    other.group = 0;
    SelectGroupMembers(view, other);
    EXPECT_EQ(other.selected, 0);
    EXPECT_TRUE(view.objectHandles.empty());
    EXPECT_TRUE(view.selectionHandles.empty());
}

// A Shift-click's one call leaves the same flags, state and invalidations as SetSelected followed,
// when the object ends selected, by SelectGroupMembers.
TEST_F(SelectionTest, SetSelectedWithGroupIsTheTwoCalls) {
    struct Case {
        const char* name;
        std::vector<std::size_t> selectedBefore; // indexes of the five objects
        std::size_t clicked;
        bool flag;
    };
    // Groups: 0 and 2 and 4 share 7, 1 has 0, 3 has 5.
    const Case cases[] = {
        {"from nothing, members to add", {}, 2, true},
        {"from one, members to add", {3}, 0, true},
        {"from several, one member left", {1, 2, 3}, 4, true},
        {"from several, every member selected", {0, 2, 4, 1}, 2, true},
        {"already selected", {0, 1}, 0, true},
        {"no group", {3}, 1, true},
        {"deselect", {0, 2, 4}, 2, false},
        {"deselect the last", {2}, 2, false},
    };
    const std::uint16_t groups[] = {7, 0, 7, 5, 7};
    // Objects are kept as indexes, because each run creates its own and addresses from two runs
    // cannot be compared.
    struct Outcome {
        std::vector<int> flags;
        SelectionState state;
        int selectedObject;
        Rect bounds;
        std::vector<Rect> handles;
        std::vector<int> marks;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the five objects and the starting selection anew, does the click one way or the
        // other and returns what it led to. Index 4, for example, gets the box 400, 200 to 460,
        // 224.
        const auto run = [&](bool together) {
            doc->objects.clear();
            doc->selectionState = SelectionState::None;
            doc->selectedObject = nullptr;
            std::vector<DrawObject*> objects;
            for (std::size_t k = 5; k-- > 0;) {
                const int i = static_cast<int>(k);
                objects.insert(objects.begin(),
                               &Box(R(100 * i, 50 * i, 100 * i + 60, 50 * i + 20 + i), groups[k]));
            }
            for (std::size_t i : c.selectedBefore) {
                SetSelected(view, *objects[i], true);
            }
            view.clearLog();
            DrawObject& clicked = *objects[c.clicked];
            if (together) {
                SetSelectedWithGroup(view, clicked, c.flag);
            } else {
                SetSelected(view, clicked, c.flag);
                // Dropping an object leaves the rest of its group alone: in the deselect case 0
                // and 4 stay selected when 2 is dropped.
                if (clicked.selected != 0) {
                    SelectGroupMembers(view, clicked);
                }
            }
            const auto index = [&](const DrawObject* o) {
                // A null selectedObject is not found and gives 5, the number of objects, which
                // compares equal between the runs.
                return static_cast<int>(std::find(objects.begin(), objects.end(), o) - objects.begin());
            };
            Outcome out{{}, doc->selectionState, index(doc->selectedObject), {}, view.selectionHandles, {}};
            for (const DrawObject* o : objects) {
                out.flags.push_back(o->selected);
            }
            // In the other states the document's bounds may be left over from earlier, so they
            // stay out of the comparison.
            if (doc->selectionState == SelectionState::Several) {
                out.bounds = doc->selectionBounds;
            }
            for (const DrawObject* o : view.objectHandles) {
                out.marks.push_back(index(o));
            }
            return out;
        };
        const Outcome twoCalls = run(false), oneCall = run(true);
        EXPECT_EQ(oneCall.flags, twoCalls.flags);
        EXPECT_EQ(oneCall.state, twoCalls.state);
        EXPECT_EQ(oneCall.selectedObject, twoCalls.selectedObject);
        EXPECT_EQ(oneCall.bounds, twoCalls.bounds);
        EXPECT_EQ(oneCall.handles, twoCalls.handles);
        EXPECT_EQ(oneCall.marks, twoCalls.marks);
    }
}

// A marquee's batch over a large list ends exactly where the states say.
TEST_F(SelectionTest, BatchOverManyObjects) {
    for (int i = 0; i < 2000; ++i) {
        Box(R(i, 0, i + 10, 10));
    }
    SelectionBatch batch(view);
    for (DrawObject& o : doc->objects) {
        batch.set(o, true);
    }
    batch.finish();
    EXPECT_EQ(CountSelected(*doc), 2000u);
    EXPECT_EQ(doc->selectionState, SelectionState::Several);
    EXPECT_EQ(doc->selectionBounds, R(0, 0, 2009, 10));
    EXPECT_EQ(doc->selectedObject, &doc->objects.front()); // the first call selected it alone
    // The 1998 smaller unions that single calls would have repainted on the way are left out.
    EXPECT_EQ(view.selectionHandles, std::vector<Rect>{R(0, 0, 2009, 10)});
    // One mark each: the first object is alone only within the batch, so its passing change of
    // colour adds none.
    EXPECT_EQ(view.objectHandles.size(), 2000u);
}

struct MoveCase {
    const char* name;
    ObjectType type;
    Geometry before;
    int dx, dy;
    Geometry after;
};

// The expected geometry of kind G, whether the variant holds it in line or out of line.
template <class G> const G& Expected(const Geometry& expected) {
    // std::get throws when the expected geometry is of another kind than the object's, so a
    // mistaken row fails instead of passing unnoticed.
    if constexpr (kHeldOutOfLine<G>) {
        return *std::get<OutOfLine<G>>(expected);
    } else {
        return std::get<G>(expected);
    }
}

// Compares the positions a move changes. A text's string and the data of bitmaps and metafiles are
// not looked at, and a symbol's child is checked by the caller.
void ExpectSameGeometry(const DrawObject& o, const Geometry& expected) {
    VisitGeometry(o, [&](const auto& g) {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, SymbolGeometry>) {
            EXPECT_EQ(g.box, Expected<G>(expected).box);
        } else {
            const G& e = Expected<G>(expected);
            if constexpr (std::is_same_v<G, LineGeometry>) {
                EXPECT_EQ(g.p1, e.p1);
                EXPECT_EQ(g.p2, e.p2);
            } else {
                EXPECT_EQ(g.box, e.box);
            }
            if constexpr (std::is_same_v<G, ArcGeometry>) {
                EXPECT_EQ(g.start, e.start);
                EXPECT_EQ(g.end, e.end);
            } else if constexpr (std::is_same_v<G, PointListGeometry>) {
                EXPECT_EQ(g.points, e.points);
            }
        }
    });
}

// The child lies in the symbol's own coordinates, so the same 1, 2, 3, 4 is right before and after
// the symbol moves.
Geometry SymbolAt(Rect box) {
    SymbolBlock block;
    (*block).box = box;
    auto child = MakeObject(ObjectType::Rectangle);
    child->as<BoxGeometry>().box = R(1, 2, 3, 4);
    (*block).children.pushBack(std::move(child));
    return block;
}

TEST_F(SelectionTest, MoveObjectByEveryGeometry) {
    const Rect box = R(100, 200, 300, 400);
    const Rect moved = R(110, 180, 310, 380);
    const Rect wrapped = R(-32736, 200, -32536, 400); // 100 + 32700 wraps past 32767
    std::vector<MoveCase> cases;
    cases.push_back({"line", ObjectType::Line, LineGeometry{{300, 400}, {100, 200}}, 10, -20,
                     LineGeometry{{310, 380}, {110, 180}}});
    cases.push_back({"text", ObjectType::Text, TextGeometry{box, "ab"}, 10, -20, TextGeometry{moved, "ab"}});
    for (ObjectType t : {ObjectType::Rectangle, ObjectType::RoundedRect, ObjectType::Circle}) {
        cases.push_back({"box", t, BoxGeometry{box}, 10, -20, BoxGeometry{moved}});
    }
    for (ObjectType t : {ObjectType::Arc, ObjectType::Pie}) {
        cases.push_back({"arc", t, ArcGeometry{box, {100, 300}, {200, 200}}, 10, -20,
                         ArcGeometry{moved, {110, 280}, {210, 180}}});
    }
    for (ObjectType t : {ObjectType::Polygon, ObjectType::Segment, ObjectType::Bezier, ObjectType::OpenCurve,
                         ObjectType::ClosedCurve}) {
        cases.push_back({"points", t, PointListGeometry{box, {{100, 200}, {300, 400}, {150, 250}}}, 10, -20,
                         PointListGeometry{moved, {{110, 180}, {310, 380}, {160, 230}}}});
    }
    cases.push_back(
        {"bitmap", ObjectType::Bitmap, BitmapGeometry{box, 0, {}}, 10, -20, BitmapGeometry{moved, 0, {}}});
    cases.push_back({"metafile", ObjectType::Metafile, MetafileGeometry{box, 0, {}}, 10, -20,
                     MetafileGeometry{moved, 0, {}}});
    cases.push_back({"symbol", ObjectType::Symbol, SymbolAt(box), 10, -20, SymbolAt(moved)});
    cases.push_back({"16-bit wrap", ObjectType::Rectangle, BoxGeometry{box}, 32700, 0, BoxGeometry{wrapped}});
    // Both directions: 32767 + 1 becomes -32768, and -32768 - 1 becomes 32767.
    cases.push_back({"wrap of a point", ObjectType::Line, LineGeometry{{32767, -32768}, {0, 0}}, 1, -1,
                     LineGeometry{{-32768, 32767}, {1, -1}}});

    // Not const, as each row's before is moved out into the object; a row serves once.
    for (MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc->objects.clear();
        doc->modified = 0;
        DrawObject& o = *CreateObject(*doc, c.type);
        o.geometry = std::move(c.before);
        view.clearLog();
        MoveObjectBy(view, o, c.dx, c.dy);
        ExpectSameGeometry(o, c.after);
        // The same object twice: once for the area it leaves, once for the area it arrives at.
        EXPECT_EQ(view.objectAreas, (std::vector<const DrawObject*>{&o, &o}));
        EXPECT_EQ(view.changes, 1);
        EXPECT_EQ(doc->modified, 1);
        if (c.type == ObjectType::Symbol) {
            EXPECT_EQ(o.as<SymbolGeometry>().children.front().as<BoxGeometry>().box, R(1, 2, 3, 4));
        }
    }

    // No offset: nothing is invalidated and the drawing is not changed.
    doc->modified = 0;
    view.clearLog();
    MoveObjectBy(view, doc->objects.front(), 0, 0);
    EXPECT_TRUE(view.objectAreas.empty());
    EXPECT_EQ(doc->modified, 0);
}

} // namespace
} // namespace quillet::edit
