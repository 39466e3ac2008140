// The Style menu's fill, line, line-ending and polygon-type commands over a recording edit view,
// with the dialogs answered by scripts.
#include "edit/StyleCommands.h"

#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace quillet::edit {
namespace {

using namespace model;
using testing::FakeEditView;
using testing::ScriptedPrompter;

// Runs the fill, line, line-ending and polygon-type commands on a small document and checks the
// style tables, object fields, undo record and repaint log. Each command takes a callable in place
// of its dialog. Fill and line scripts get the starting choice by reference, may overwrite it, and
// return true to accept or false to cancel; ending and polygon scripts return a number, with 0 as
// cancel. The fixture registers its document with the shared styles before a test, and afterwards
// frees the objects before removing the document.
class StyleCommandsTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    ScriptedPrompter prompter;
    // Members are built from top to bottom and destroyed in reverse, so the view comes last: it
    // needs the document and the prompter, and the document needs the shared styles above it.
    FakeEditView view{*doc, prompter};

    void SetUp() override { shared.openDocuments.add(*doc); }
    void TearDown() override {
        FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }

    DrawObject& Add(ObjectType type, bool selected) {
        DrawObject& o = *CreateObject(*doc, type);
        o.selected = selected ? 1 : 0;
        return o;
    }
    // A line, a text and a rectangle, selected, with a red fill and pen 1 (the text's pen is its
    // font index 0), and an unselected rectangle with the same styles.
    void FourObjects() {
        // Brush and pen indexes count from 1, which leaves 0 free to mean no fill, while font
        // indexes count from 0. In a new document these three calls give 1, 1 and 0.
        const std::uint16_t fill = *FindOrAddBrush(*doc, 0, 2, 200, 0, 0);
        const std::uint16_t pen = *FindOrAddPen(*doc, 1, 10, 0, 0, 200);
        const std::uint16_t font = *FindOrAddFont(*doc, "Helv", 10, 0, 0, 0);
        // A new object goes in front of the list, so creating them in this order leaves, front to
        // back, the selected rectangle, the text, the line and the unselected rectangle. Expected
        // vectors in the tests follow that order.
        for (const auto& [type, selected] :
             {std::pair{ObjectType::Rectangle, false}, std::pair{ObjectType::Line, true},
              std::pair{ObjectType::Text, true}, std::pair{ObjectType::Rectangle, true}}) {
            DrawObject& o = Add(type, selected);
            o.fill = fill;
            o.pen = type == ObjectType::Text ? font : pen;
            o.lineEndings = type == ObjectType::Text ? 0 : 3;
        }
        // The selected flags were set directly, so the document's selection state has to be
        // matched to them by hand.
        doc->selectionState = SelectionState::Several;
    }
    std::vector<std::uint16_t> Fills() const {
        std::vector<std::uint16_t> v;
        for (const DrawObject& o : doc->objects) {
            v.push_back(o.fill);
        }
        return v;
    }
    std::vector<std::uint16_t> Pens() const {
        std::vector<std::uint16_t> v;
        for (const DrawObject& o : doc->objects) {
            v.push_back(o.pen);
        }
        return v;
    }
};

TEST_F(StyleCommandsTest, FillStartsFromTheCurrentFillOrTransparentBlack) {
    EXPECT_EQ(FillStartValues(*doc), (FillChoice{true, 0, 0, 0, 0}));
    doc->currentFill = *FindOrAddBrush(*doc, 0, 4, 1, 2, 3);
    EXPECT_EQ(FillStartValues(*doc), (FillChoice{false, 4, 1, 2, 3}));
    // Without a current pen the line dialog starts from dash 0, width 1 and black.
    EXPECT_EQ(LineStartValues(*doc), (LineChoice{0, 1, 0, 0, 0}));
    doc->currentPen = *FindOrAddPen(*doc, 3, 45, 7, 8, 9);
    EXPECT_EQ(LineStartValues(*doc), (LineChoice{3, 45, 7, 8, 9}));
}

TEST_F(StyleCommandsTest, FillWithNothingSelectedSetsTheCurrentFillOnly) {
    FillCommand(view, [](FillChoice& c) {
        c = {false, 5, 10, 20, 30};
        return true;
    });
    ASSERT_NE(doc->currentFill, 0);
    // The index counts from 1, hence the subtraction; the assertion before it keeps 0 from
    // wrapping to a huge subscript.
    const BrushEntry& e = doc->brushTable[doc->currentFill - 1u];
    // Converting each field to int gives both sides the same std::array<int, 5> type, so they can
    // be compared whatever the field types are.
    EXPECT_EQ((std::array{int{e.inUse}, int{e.red}, int{e.green}, int{e.blue}, int{e.hatch}}),
              (std::array{1, 10, 20, 30, 5}));
    EXPECT_EQ(doc->modified, 1);
}

TEST_F(StyleCommandsTest, TransparentGivesEverySelectedObjectNoFillAndUndoTakesItBack) {
    FourObjects();
    const std::vector<std::uint16_t> before = Fills();
    FillCommand(view, [](FillChoice& c) {
        EXPECT_TRUE(c.transparent); // no current fill yet
        c.transparent = true;
        return true;
    });
    EXPECT_EQ(doc->currentFill, 0);
    EXPECT_EQ(Fills(), (std::vector<std::uint16_t>{0, 0, 0, before[3]})); // the front-most three
    EXPECT_EQ(view.changes, 1);
    // Each changed object is repainted once as it was and once as it is: 3 objects x 2 = 6 areas.
    EXPECT_EQ(view.objectAreas.size(), 6u);
    // The red fill is still used by the unselected rectangle; nothing else was made.
    EXPECT_EQ(doc->brushTable[0].inUse, 1);
    EXPECT_EQ(doc->brushTable[1].inUse, 0);
    UndoCommand(view);
    EXPECT_EQ(Fills(), before);
}

TEST_F(StyleCommandsTest, CancelChangesNothingButReclaimsUnusedBrushes) {
    FourObjects();
    // No object uses this brush and it is not the current fill, so even a cancelled command
    // reclaims its entry, while the red brush survives through the four objects.
    const std::uint16_t unused = *FindOrAddBrush(*doc, 0, 0, 1, 1, 1);
    int shown = 0;
    FillCommand(view, [&](FillChoice&) {
        ++shown;
        return false;
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(doc->brushTable[unused - 1u].inUse, 0);
    EXPECT_EQ(doc->brushTable[0].inUse, 1);
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(view.record.kind, UndoKind::None);
}

TEST_F(StyleCommandsTest, LinesGiveThePenToEverythingButTexts) {
    FourObjects();
    // The text is second from the front. Its pen field holds a font index, so a pen number stored
    // there would change its font.
    const std::uint16_t font = doc->objects.at(1).pen;
    LinesCommand(view, [](LineChoice& c) {
        EXPECT_EQ(c, (LineChoice{0, 1, 0, 0, 0})); // no current pen
        c = {4, 360, 1, 2, 3};
        return true;
    });
    ASSERT_NE(doc->currentPen, 0);
    const PenEntry& e = doc->penTable[doc->currentPen - 1u];
    EXPECT_EQ((std::array{int{e.dash}, int{e.width}, int{e.red}, int{e.green}, int{e.blue}}),
              (std::array{4, 360, 1, 2, 3}));
    const std::uint16_t p = doc->currentPen;
    // The selected rectangle and the line get the new pen p; the text keeps its font index and the
    // unselected rectangle keeps pen 1.
    EXPECT_EQ(Pens(), (std::vector<std::uint16_t>{p, font, p, 1}));
    EXPECT_EQ(doc->fontTable[font].faceName[0], 'H');
    UndoCommand(view);
    EXPECT_EQ(Pens(), (std::vector<std::uint16_t>{1, font, 1, 1}));
}

TEST_F(StyleCommandsTest, EndingsGoToEverythingButTextsByTheirRadioButtons) {
    // Radio button ids and the ending codes they must store. The ids do not run parallel to the
    // codes: 8116 stands for 0, and 8118 and 8117 give 7 and 8 in that order. An id that is not
    // one of the buttons, here 4711, falls back to code 0.
    const struct {
        int radio;
        std::uint16_t code;
    } cases[] = {{8116, 0}, {8110, 1}, {8111, 2}, {8112, 3}, {8113, 4},
                 {8114, 5}, {8115, 6}, {8118, 7}, {8117, 8}, {4711, 0}};
    FourObjects();
    doc->currentLineEndings = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        // A value no code can have, so that the check at the end of the loop proves the script was
        // called.
        int started = -1;
        EndingsCommand(view, [&](int start) {
            started = start;
            return c.radio;
        });
        EXPECT_EQ(doc->currentLineEndings, c.code);
        std::vector<std::uint16_t> codes;
        for (const DrawObject& o : doc->objects) {
            codes.push_back(o.lineEndings);
        }
        EXPECT_EQ(codes, (std::vector<std::uint16_t>{c.code, 0, c.code, 3}));
        // The reverse mapping leads back to the same button, except that 4711 was stored as 0 and
        // so comes back as 8116.
        EXPECT_EQ(EndingRadioId(c.code), c.radio == 4711 ? 8116 : c.radio);
        EXPECT_NE(started, -1);
    }
    // Cancel changes nothing and keeps the undo record.
    const auto kind = view.record.kind;
    doc->currentLineEndings = 7;
    int started = -1;
    EndingsCommand(view, [&](int start) {
        started = start;
        // Zero is Cancel and not code 0, which is why the dialog answers with button ids: choosing
        // no endings returns 8116.
        return 0;
    });
    EXPECT_EQ(started, 7);
    EXPECT_EQ(doc->currentLineEndings, 7);
    EXPECT_EQ(view.record.kind, kind);
}

TEST_F(StyleCommandsTest, APolygonTakesTheTypeChosenWithoutAnUndoRecord) {
    DrawObject& polygon = Add(ObjectType::Polygon, true);
    polygon.as<PointListGeometry>().points = {{0, 0}, {900, 0}, {900, 900}};
    RecordDeleted(view); // an earlier record, kept
    // Comparing the buffer as well as the kind shows that the earlier record itself was kept, not
    // replaced by another of the same kind.
    const auto buffer = view.record.buffer;
    ObjectType offered{};
    PolygonTypeCommand(view, polygon, [&](ObjectType type) {
        offered = type;
        // The answer 9 turns the polygon into a Segment; its points stay as they are.
        return 9;
    });
    EXPECT_EQ(offered, ObjectType::Polygon);
    EXPECT_EQ(polygon.type, ObjectType::Segment);
    EXPECT_EQ(polygon.as<PointListGeometry>().points.size(), 3u);
    EXPECT_EQ(view.record.kind, UndoKind::Deleted);
    EXPECT_EQ(view.record.buffer, buffer);
    EXPECT_EQ(doc->modified, 1);
    // The same type again is applied too; Cancel changes nothing.
    view.clearLog();
    PolygonTypeCommand(view, polygon, [](ObjectType) { return 9; });
    EXPECT_EQ(view.changes, 1);
    // The count stays at the 1 left by the previous call.
    PolygonTypeCommand(view, polygon, [](ObjectType) { return 0; });
    EXPECT_EQ(polygon.type, ObjectType::Segment);
    EXPECT_EQ(view.changes, 1);
}

// With every brush entry taken the fill cannot be made: "Out Of Memory", and nothing changes.
TEST_F(StyleCommandsTest, AFullTableRefusesTheStyleWithAMessage) {
    FourObjects();
    doc->currentFill = doc->objects.front().fill;
    // These 255 colours and the red brush make 256 entries, after which a further style is
    // refused. Entries no object uses still count as taken here.
    for (int i = 0; i < 255; ++i) {
        ASSERT_TRUE(FindOrAddBrush(*doc, 0, 1, static_cast<std::uint8_t>(i), 1, 1));
    }
    ASSERT_FALSE(FindOrAddBrush(*doc, 0, 6, 9, 9, 9));
    const std::vector<std::uint16_t> before = Fills();
    const std::uint16_t current = doc->currentFill;
    // The answer is queued beforehand because the command puts up its message while it runs.
    prompter.answer(platform::PromptAnswer::Ok);
    FillCommand(view, [](FillChoice& c) {
        c = {false, 6, 9, 9, 9};
        return true;
    });
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions().front().text, "Out Of Memory");
    EXPECT_EQ(Fills(), before);
    EXPECT_EQ(doc->currentFill, current);
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(view.record.kind, UndoKind::None);
}

} // namespace
} // namespace quillet::edit
