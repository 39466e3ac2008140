// The Layout menu's arrange commands in a real drawing window, chosen through the frame: the
// objects, the undo state and the view's pixels afterwards (96 pixels per inch, 15 LogicalUnits a
// pixel).
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace quillet::shell {
namespace {

using model::DrawObject;
using model::ObjectType;
using model::Rect;
using model::SelectionState;

class ArrangeWindowTest : public quillet::testing::DrawingWindowTest {
public:
    // A rectangle filled solid with the colour, at the front of the drawing.
    DrawObject& addBox(Rect box, QRgb colour) {
        DrawObject& o = *model::CreateObject(doc(), ObjectType::Rectangle);
        o.as<model::BoxGeometry>().box = box;
        o.pen = model::FindOrAddPen(doc(), 0, 0, 0, 0, 0).value();
        o.fill = model::FindOrAddBrush(doc(), 0, 0, static_cast<std::uint8_t>(qRed(colour)),
                                       static_cast<std::uint8_t>(qGreen(colour)),
                                       static_cast<std::uint8_t>(qBlue(colour)))
                     .value();
        view().invalidateObjectArea(o);
        return o;
    }
    void command(CommandId id) { frame->dispatchCommand(id); }
    bool enabled(CommandId id) {
        frame->updateMenuState();
        return frame->action(id)->isEnabled();
    }
    QRgb pixelAt(int x, int y) {
        const QPoint p = At(x, y);
        return shown().pixel(p);
    }
};

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

TEST_F(ArrangeWindowTest, BringToFrontAndSendToBackRepaintTheOverlapAndCannotBeUndone) {
    DrawObject& red = addBox({1440, 1440, 4320, 4320}, kRed);
    addBox({2880, 2880, 5760, 5760}, kBlue);
    EXPECT_EQ(pixelAt(3600, 3600), kBlue);
    click(At(2000, 2000)); // red alone, where blue does not cover it
    ASSERT_EQ(doc().selectedObject, &red);
    ASSERT_TRUE(enabled(CommandId::BringToFront));

    command(CommandId::BringToFront);
    EXPECT_EQ(&doc().objects.front(), &red);
    EXPECT_EQ(pixelAt(3600, 3600), kRed);
    EXPECT_EQ(shown(), repainted());
    EXPECT_FALSE(enabled(CommandId::Undo));
    EXPECT_EQ(doc().modified, 1);

    command(CommandId::SendToBack);
    EXPECT_EQ(&doc().objects.back(), &red);
    EXPECT_EQ(pixelAt(3600, 3600), kBlue);
    EXPECT_EQ(shown(), repainted());
}

TEST_F(ArrangeWindowTest, GroupedObjectsAreSelectedTogetherUntilUngrouped) {
    DrawObject& a = addBox({1440, 1440, 2880, 2880}, kRed);
    DrawObject& b = addBox({5760, 1440, 7200, 2880}, kBlue);
    DrawObject& c = addBox({1440, 5760, 2880, 7200}, kBlue);
    c.group = 1;
    click(At(2160, 2160));
    click(At(6480, 2160), Qt::ShiftModifier);
    ASSERT_EQ(doc().selectionState, SelectionState::Several);

    command(CommandId::Group);
    EXPECT_EQ(a.group, 2);
    EXPECT_EQ(b.group, 2);
    click(At(10000, 10000)); // empty paper
    ASSERT_EQ(doc().selectionState, SelectionState::None);
    click(At(2160, 2160));
    EXPECT_EQ(doc().selectionState, SelectionState::Several);
    EXPECT_EQ(b.selected, 1);
    EXPECT_EQ(c.selected, 0);

    command(CommandId::Ungroup);
    click(At(10000, 10000));
    click(At(2160, 2160));
    EXPECT_EQ(doc().selectionState, SelectionState::One);
    EXPECT_EQ(b.group, 0);
    EXPECT_EQ(c.group, 1);
}

// Two filled boxes selected together, turned clockwise about the centre (3600, 2160) of their
// rectangle (1440, 1440, 5760, 2880): (x, y) -> (5760 - y, x - 1440). No box is near a corner of
// the rectangle, before or after, so only the selection's own handles are drawn there.
TEST_F(ArrangeWindowTest, RotateRightRepaintsTheOldAndNewAreasAndTheHandles) {
    DrawObject& a = addBox({1440, 2520, 2160, 2880}, kRed);
    DrawObject& b = addBox({5040, 1440, 5760, 1800}, kBlue);
    click(At(1800, 2700));
    click(At(5400, 1620), Qt::ShiftModifier);
    ASSERT_EQ(doc().selectionBounds, (Rect{1440, 1440, 5760, 2880}));
    const QImage before = shown();
    // Points off the grid's dots; the handles of a multiple selection reach 5 pixels (75 units)
    // beyond their points.
    const QRgb paper = pixelAt(3000, 5000);
    ASSERT_NE(pixelAt(1395, 1395), paper) << "no handle at the selection's corner";
    ASSERT_EQ(pixelAt(2835, 4365), paper);
    ASSERT_TRUE(enabled(CommandId::RotateRight));

    command(CommandId::RotateRight);
    EXPECT_EQ(a.as<model::BoxGeometry>().box, (Rect{2880, 0, 3240, 720}));
    EXPECT_EQ(b.as<model::BoxGeometry>().box, (Rect{3960, 3600, 4320, 4320}));
    EXPECT_EQ(doc().selectionBounds, (Rect{2880, 0, 4320, 4320}));
    const QImage after = shown();
    EXPECT_EQ(after, repainted()) << "stale pixels or handles remain";
    EXPECT_EQ(pixelAt(1800, 2700), paper); // where the red box was
    EXPECT_EQ(pixelAt(1395, 1395), paper); // the old rectangle's handle
    EXPECT_EQ(pixelAt(3060, 360), kRed);
    EXPECT_EQ(pixelAt(4140, 3960), kBlue);
    EXPECT_NE(pixelAt(2835, 4365), paper) << "no handle at the turned rectangle's corner";

    ASSERT_TRUE(enabled(CommandId::Undo));
    command(CommandId::Undo);
    EXPECT_EQ(shown(), before);
}

TEST_F(ArrangeWindowTest, AFlipOfATextBeingEditedEndsTheEditAndKeepsTheFlip) {
    DrawObject& text = *model::CreateObject(doc(), ObjectType::Text);
    text.as<model::TextGeometry>() = {{1440, 1440, 2880, 2880}, "Quill"};
    DrawObject& other = addBox({4320, 1440, 7200, 2880}, kBlue);
    click(At(2160, 2160));
    click(At(5040, 2160), Qt::ShiftModifier);
    ASSERT_EQ(doc().selectionState, SelectionState::Several);
    ASSERT_TRUE(view().beginTextEdit(text, std::nullopt));
    ASSERT_TRUE(app.textEdit.isActive());

    command(CommandId::FlipHorizontal);
    EXPECT_FALSE(app.textEdit.isActive());
    app.textEdit.end(); // what a click on the paper would do to an edit still open
    EXPECT_EQ(text.as<model::TextGeometry>().box, (Rect{5760, 1440, 7200, 2880}));
    EXPECT_EQ(other.as<model::BoxGeometry>().box, (Rect{1440, 1440, 4320, 2880}));
    EXPECT_EQ(shown(), repainted());
}

// A symbol of a red left half and a blue right half, turned clockwise: its box about its centre
// (2880, 2160), its members within it, so the red half ends on top.
TEST_F(ArrangeWindowTest, ATurnedSymbolPaintsItsMembersTurnedInItsNewBox) {
    DrawObject& red = addBox({0, 0, 1440, 1440}, kRed);
    DrawObject& blue = addBox({1440, 0, 2880, 1440}, kBlue);
    model::ObjectList members;
    members.pushBack(doc().objects.unlink(red));
    members.pushBack(doc().objects.unlink(blue));
    DrawObject& symbol = *model::CreateObject(doc(), ObjectType::Symbol);
    auto& g = symbol.as<model::SymbolGeometry>();
    g.box = g.layoutBox = {1440, 1440, 4320, 2880};
    g.children = std::move(members);
    view().invalidateAll();
    EXPECT_EQ(pixelAt(2160, 2160), kRed);
    EXPECT_EQ(pixelAt(3600, 2160), kBlue);
    click(At(2160, 2160));
    ASSERT_EQ(doc().selectedObject, &symbol);

    command(CommandId::RotateRight);
    EXPECT_EQ(g.box, (Rect{2160, 720, 3600, 3600}));
    EXPECT_EQ(g.orientation, 4);
    EXPECT_EQ(shown(), repainted());
    EXPECT_EQ(pixelAt(2880, 1400), kRed);
    EXPECT_EQ(pixelAt(2880, 2900), kBlue);
    EXPECT_NE(pixelAt(1700, 2500), kRed); // where the red half was
}

} // namespace
} // namespace quillet::shell
