// A real drawing window driven with the mouse and keys as a user drives it: the palette's rows,
// mouse messages routed from the view to the active tool, Delete, Clear and Edit > Undo.
#include "DrawingWindowTest.h"
#include "edit/Selection.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "shell/AppContext.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/FrameWindow.h"
#include "shell/ToolIcons.h"
#include "shell/ToolPalette.h"
#include "support/ScriptedPrompter.h"
#include "tools/Tool.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace quillet::shell {
namespace {

using tools::ToolId;

class ToolWindowTest : public quillet::testing::DrawingWindowTest {
protected:
    ToolWindowTest() {
        wholePage = false;
        frameSize = {900, 700};
    }
    ToolPalette& palette() { return window->palette(); }
    model::DrawObject& AddRectangle(int left, int top, int right, int bottom) {
        model::DrawObject* object = model::CreateObject(doc(), model::ObjectType::Rectangle);
        object->as<model::BoxGeometry>().box = {
            static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
            static_cast<std::int16_t>(bottom)};
        return *object;
    }
    bool Enabled(CommandId id) {
        frame->updateMenuState();
        return frame->action(id)->isEnabled();
    }
};

TEST_F(ToolWindowTest, ThePaletteShowsEveryToolAndInvertsTheActiveOne) {
    ASSERT_GE(palette().surface().height(), 14 * 32); // a tall window shows every row
    EXPECT_EQ(palette().scrollBar()->maximum(), 0);
    const QImage& s = palette().surface();
    // The active Pointer's cell is inverted: the picture's white ground shows black.
    EXPECT_EQ(s.pixel(1, 1) & 0xFFFFFFu, 0u);
    EXPECT_EQ(s.pixel(1, 32 + 1) & 0xFFFFFFu, 0xFFFFFFu);
    // Every tool has a picture of its own.
    for (int a = 0; a < tools::kToolCount; ++a) {
        for (int b = a + 1; b < tools::kToolCount; ++b) {
            EXPECT_NE(ToolIcon(static_cast<ToolId>(a)), ToolIcon(static_cast<ToolId>(b))) << a << " " << b;
        }
    }
}

TEST_F(ToolWindowTest, ThePaletteShowsTheHandCursorAndItsScrollBarTheArrow) {
    EXPECT_EQ(palette().cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(palette().scrollBar()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ToolWindowTest, ClickingARowSelectsItsToolAndDraggingMovesTheSelection) {
    const QPoint rectangleRow(ToolPalette::kBorder + 16, ToolPalette::kBorder + 3 * 32 + 10);
    QTest::mouseClick(&palette(), Qt::LeftButton, {}, rectangleRow);
    EXPECT_EQ(palette().activeTool(), ToolId::Rectangle);
    const QImage& s = palette().surface();
    EXPECT_EQ(s.pixel(1, 3 * 32 + 1) & 0xFFFFFFu, 0u); // now inverted
    EXPECT_EQ(s.pixel(1, 1) & 0xFFFFFFu, 0xFFFFFFu);   // no longer
    QTest::mousePress(&palette(), Qt::LeftButton, {}, {17, 1 + 5});
    QTest::mouseMove(&palette(), {17, 1 + 6 * 32 + 4});
    EXPECT_EQ(palette().activeTool(), ToolId::Arc);
    QTest::mouseRelease(&palette(), Qt::LeftButton, {}, {17, 1 + 6 * 32 + 4});
    QTest::mouseMove(&palette(), {17, 1 + 9 * 32});
    EXPECT_EQ(palette().activeTool(), ToolId::Arc); // the release ended the drag

    // A second window keeps its own active tool.
    frame->dispatchCommand(CommandId::New);
    QApplication::processEvents();
    auto* second = qobject_cast<DrawingWindow*>(frame->activeChild());
    ASSERT_NE(second, window);
    EXPECT_EQ(second->palette().activeTool(), ToolId::Pointer);
    EXPECT_EQ(window->palette().activeTool(), ToolId::Arc);
}

TEST_F(ToolWindowTest, ASmallPaletteScrollsByRowsAndFollowsTheSelection) {
    palette().resize(palette().width(), 4 * 32 + 2);
    EXPECT_EQ(palette().scrollBar()->maximum(), 10);
    palette().selectTool(ToolId::ClosedCurve);
    EXPECT_EQ(palette().scrollPosition(), 9);
    EXPECT_EQ(palette().scrollBar()->value(), 9);
    palette().scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(palette().scrollPosition(), 10);
    palette().scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(palette().scrollPosition(), 7);
    // Row 0 now shows tool 7; tool 12, active, lies in the last row.
    QTest::mouseClick(&palette(), Qt::LeftButton, {}, {17, 1 + 10});
    EXPECT_EQ(palette().activeTool(), ToolId::Pie);
}

TEST_F(ToolWindowTest, TheViewRoutesItsMouseToTheActiveTool) {
    // A move with no button held, exactly at the pixel.
    QMouseEvent move(QEvent::MouseMove, At(1500, 2250), view().mapToGlobal(At(1500, 2250)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view(), &move);
    // A new drawing snaps to the grid: the marks stand at the snapped point.
    EXPECT_EQ(doc().rulerMarkX, 1530);
    EXPECT_EQ(doc().rulerMarkY, 2250);
    palette().selectTool(ToolId::Segment);
    QTest::mouseClick(&view(), Qt::RightButton, {}, At(1500, 2250));
    EXPECT_EQ(palette().activeTool(), ToolId::Pointer);
}

TEST_F(ToolWindowTest, DeleteClearsTheSelectionAndUndoBringsItBack) {
    model::DrawObject& object = AddRectangle(1440, 1440, 2880, 2880);
    AddRectangle(4000, 4000, 5000, 5000);
    edit::SetSelected(*window->view(), object, true);
    EXPECT_FALSE(Enabled(CommandId::Undo));
    QTest::keyClick(&view(), Qt::Key_Delete);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_TRUE(Enabled(CommandId::Undo));
    frame->dispatchCommand(CommandId::Undo);
    ASSERT_EQ(doc().objects.size(), 2u);
    EXPECT_EQ(doc().selectionState, model::SelectionState::One);
    EXPECT_EQ(doc().objects.front().as<model::BoxGeometry>().box, (model::Rect{1440, 1440, 2880, 2880}));
    // Undo again deletes it again; Clear does what Delete does.
    frame->dispatchCommand(CommandId::Undo);
    EXPECT_EQ(doc().objects.size(), 1u);
    frame->dispatchCommand(CommandId::Undo);
    ASSERT_EQ(doc().objects.size(), 2u);
    EXPECT_TRUE(Enabled(CommandId::Clear));
    frame->dispatchCommand(CommandId::Clear);
    EXPECT_EQ(doc().objects.size(), 1u);
    EXPECT_FALSE(Enabled(CommandId::Clear));
}

TEST_F(ToolWindowTest, ThePointerSelectsByClickAndDeleteAndUndoWorkOnIt) {
    AddRectangle(1440, 1440, 2880, 2880);
    AddRectangle(4320, 4320, 5760, 5760);
    view().updateNow();
    ASSERT_EQ(palette().activeTool(), ToolId::Pointer);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, At(2000, 2000));
    ASSERT_EQ(doc().selectionState, model::SelectionState::One);
    const model::DrawObject* picked = doc().selectedObject;
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->as<model::BoxGeometry>().box, (model::Rect{1440, 1440, 2880, 2880}));
    EXPECT_FALSE(app.environment.toolDrag.active()); // the click's operation is over

    QTest::keyClick(&view(), Qt::Key_Delete);
    ASSERT_EQ(doc().objects.size(), 1u);
    EXPECT_EQ(doc().objects.front().as<model::BoxGeometry>().box, (model::Rect{4320, 4320, 5760, 5760}));
    frame->dispatchCommand(CommandId::Undo);
    ASSERT_EQ(doc().objects.size(), 2u);
    EXPECT_EQ(doc().selectionState, model::SelectionState::One);
    EXPECT_EQ(doc().selectedObject->as<model::BoxGeometry>().box, (model::Rect{1440, 1440, 2880, 2880}));

    // A click on empty paper deselects.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, At(9000, 9000));
    EXPECT_EQ(doc().selectionState, model::SelectionState::None);
}

} // namespace
} // namespace quillet::shell
