// Bring To Front, Send To Back, Group and Ungroup on a five-object drawing.

#include "edit/ArrangeOrder.h"
#include "edit/Grouping.h"

#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet::edit {
namespace {

using namespace model;
using testing::FakeEditView;
using testing::ScriptedPrompter;

// Five rectangles, object n at x = 100 n, numbered from the list head.
struct FiveObjects {
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    ScriptedPrompter prompter;
    FakeEditView view{*doc, prompter};
    std::vector<DrawObject*> numbered; // numbered[i] is object i + 1

    FiveObjects() {
        // Created from 5 down to 1 because a new object goes to the front of the list: object 1 is
        // made last and ends up at the head, so the list reads 1, 2, 3, 4, 5.
        for (int i = 5; i >= 1; --i) {
            DrawObject& o = *CreateObject(*doc, ObjectType::Rectangle);
            o.as<BoxGeometry>().box = {Word(i * 100), 0, Word(i * 100 + 50), 50};
            // Inserting at the front undoes the countdown, so numbered[0] is object 1 even though
            // it was made last.
            numbered.insert(numbered.begin(), &o);
        }
    }

    // Selects the numbered objects as the Pointer tool leaves them.
    void Select(std::initializer_list<int> numbers) {
        for (DrawObject* o : numbered) {
            o->selected = 0;
        }
        for (const int n : numbers) {
            numbered[static_cast<std::size_t>(n - 1)]->selected = 1;
        }
        // Sets the document's selection words by hand and leaves selectionBounds alone; a test
        // that checks the bounds has to fill them in itself. The list must hold at least one
        // number, since its first element is read without a check.
        doc->selectionState = numbers.size() > 1 ? SelectionState::Several : SelectionState::One;
        doc->selectedObject = numbered[static_cast<std::size_t>(*numbers.begin() - 1)];
    }

    std::vector<int> Order() const {
        std::vector<int> order;
        for (const DrawObject& o : doc->objects) {
            // Object n has its left edge at 100 n, so the division gives the number back: a box
            // starting at 300 is object 3.
            order.push_back(o.as<BoxGeometry>().box.left / 100);
        }
        return order;
    }

    // Leaves an undo record of a change to object 3, and nothing selected.
    void RecordSomething() {
        Select({3});
        // The record is taken while object 3 is still selected; the selection is cleared by hand
        // afterwards, so the record outlives it.
        RecordChanged(view);
        numbered[2]->selected = 0;
        doc->selectionState = SelectionState::None;
        doc->selectedObject = nullptr;
        // A failing ASSERT here returns from this helper but not from the test that called it.
        ASSERT_EQ(UndoKindOf(view), UndoKind::Changed);
    }
};

class ArrangeTest : public ::testing::Test, protected FiveObjects {};

TEST_F(ArrangeTest, TheSelectedObjectsMoveTogetherKeepingTheirOrder) {
    struct Case {
        const char* name;
        void (*command)(EditView&);
        std::vector<int> order;
    };
    // From 1 2 3 4 5 with 2 and 4 selected, bringing to front lifts both ahead of the rest but
    // keeps 2 before 4. Sending to back puts the same pair after 5, again with 2 first.
    const Case cases[] = {
        {"bring to front", BringToFront, {2, 4, 1, 3, 5}},
        {"send to back", SendToBack, {1, 3, 5, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh drawing for each row hides the fixture's own one, so the second command starts
        // from the unsorted order and a change count of 0.
        FiveObjects d;
        d.RecordSomething();
        d.Select({2, 4});
        // The union of the two selected boxes: object 2 spans 200 to 250 and object 4 spans 400 to
        // 450. Reordering must not change it.
        const Rect bounds = d.doc->selectionBounds = {200, 0, 450, 50};

        c.command(d.view);

        EXPECT_EQ(d.Order(), c.order);
        EXPECT_EQ(UndoKindOf(d.view), UndoKind::None);
        EXPECT_EQ(d.doc->modified, 1);
        EXPECT_EQ(d.view.changes, 1);
        EXPECT_EQ(d.view.objectAreas, (std::vector<const DrawObject*>{d.numbered[1], d.numbered[3]}));
        EXPECT_EQ(d.doc->selectionState, SelectionState::Several);
        EXPECT_EQ(d.doc->selectionBounds, bounds);
        EXPECT_EQ(d.numbered[1]->selected + d.numbered[3]->selected, 2);
    }
}

TEST_F(ArrangeTest, WithNothingSelectedTheOrderStaysButUndoIsGoneAndTheDrawingIsModified) {
    RecordSomething();
    BringToFront(view);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(UndoKindOf(view), UndoKind::None);
    EXPECT_EQ(doc->modified, 1);
    EXPECT_EQ(view.changes, 1);
    EXPECT_TRUE(view.objectAreas.empty());
}

TEST_F(ArrangeTest, GroupGivesTheSmallestUnusedNumberAndUngroupClearsIt) {
    struct Case {
        const char* name;
        std::uint16_t groupOf4, groupOf5;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"groups 1 and 2 in use", 1, 2, 3},
        {"groups 2 and 3 in use", 2, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows run on the same drawing. That works because the ungrouping at the end of the
        // first row sets objects 1 and 2 back to 0, and objects 4 and 5 are overwritten here.
        numbered[3]->group = c.groupOf4;
        numbered[4]->group = c.groupOf5;
        RecordSomething();
        Select({1, 2});
        // RecordSomething and Select may have left marks of their own; clearing the flag and the
        // log makes the checks below speak for GroupSelection alone.
        doc->modified = 0;
        view.clearLog();

        GroupSelection(view);
        EXPECT_EQ(numbered[0]->group, c.expected);
        EXPECT_EQ(numbered[1]->group, c.expected);
        EXPECT_EQ(numbered[2]->group, 0);
        EXPECT_EQ(UndoKindOf(view), UndoKind::Changed);
        EXPECT_EQ(doc->modified, 1);
        EXPECT_TRUE(view.objectAreas.empty());

        UngroupSelection(view);
        EXPECT_EQ(numbered[0]->group, 0);
        EXPECT_EQ(numbered[1]->group, 0);
        EXPECT_EQ(numbered[3]->group, c.groupOf4);
    }
}

TEST_F(ArrangeTest, OneObjectAloneIsGroupedTooAndAnUnchangedGroupingLeavesTheDrawingUnmodified) {
    Select({4});
    GroupSelection(view);
    EXPECT_EQ(numbered[3]->group, 1);
    doc->modified = 0;
    view.clearLog();
    UngroupSelection(view);
    // The second call finds group 0 already in place, so the view is told of one change for the
    // two calls.
    UngroupSelection(view);
    EXPECT_EQ(numbered[3]->group, 0);
    EXPECT_EQ(view.changes, 1);
}

} // namespace
} // namespace quillet::edit
