// The creating tools in a real drawing window: the tool picked, mouse messages in device pixels
// into the view, and the new objects checked in the document, with Undo through the frame.
#include "DrawingWindowTest.h"

#include "model/DrawObject.h"
#include "model/StyleTables.h"
#include "shell/CommandIds.h"
#include "tools/ToolId.h"

namespace quillet::shell {
namespace {

using model::ObjectType;
using model::Point;
using tools::ToolId;

class CreatingToolsWindowTest : public quillet::testing::DrawingWindowTest {
public:
    void pick(ToolId tool) { window->view()->selectTool(tool); }
    std::vector<Point> points(const model::DrawObject& o) {
        const auto& points = o.as<model::PointListGeometry>().points;
        return {points.begin(), points.end()};
    }
    void undo() {
        frame->dispatchCommand(shell::CommandId::Undo);
        QApplication::processEvents();
    }
};

TEST_F(CreatingToolsWindowTest, ShapesAreMadeWithTheCurrentStylesAndUndone) {
    doc().currentPen = *model::FindOrAddPen(doc(), 1, 0, 200, 0, 0);
    doc().currentFill = *model::FindOrAddBrush(doc(), 0, 3, 0, 0, 200);
    doc().currentLineEndings = 8;
    pick(ToolId::Line);
    drag(At(1440, 1440), At(2880, 720));
    ASSERT_EQ(doc().objects.size(), 1u);
    const model::DrawObject& line = doc().objects.front();
    ASSERT_EQ(line.type, ObjectType::Line);
    EXPECT_EQ(line.as<model::LineGeometry>().p1, (Point{1440, 1440})); // the order it was drawn in
    EXPECT_EQ(line.as<model::LineGeometry>().p2, (Point{2880, 720}));
    EXPECT_EQ(line.pen, doc().currentPen);
    EXPECT_EQ(line.lineEndings, 8);
    EXPECT_EQ(line.selected, 1);

    pick(ToolId::Rectangle);
    drag(At(4500, 3000), At(3000, 1500)); // drawn backwards, stored normalised
    ASSERT_EQ(doc().objects.size(), 2u);
    const model::DrawObject& rect = doc().objects.front();
    EXPECT_EQ(rect.as<model::BoxGeometry>().box, (model::Rect{3000, 1500, 4500, 3000}));
    EXPECT_EQ(rect.fill, doc().currentFill);
    EXPECT_EQ(rect.pen, doc().currentPen);
    EXPECT_EQ(doc().selectionState, model::SelectionState::One);
    EXPECT_EQ(doc().modified, 1);

    // A click without a drag makes nothing and leaves nothing selected.
    click(At(6000, 6000));
    EXPECT_EQ(doc().objects.size(), 2u);
    EXPECT_EQ(doc().selectionState, model::SelectionState::None);

    pick(ToolId::Circle);
    drag(At(7500, 7500), At(9000, 8250));
    ASSERT_EQ(doc().objects.size(), 3u);
    undo();
    EXPECT_EQ(doc().objects.size(), 2u);
    undo();
    ASSERT_EQ(doc().objects.size(), 3u);
    EXPECT_EQ(doc().objects.front().as<model::BoxGeometry>().box, (model::Rect{7500, 7500, 9000, 8250}));
}

TEST_F(CreatingToolsWindowTest, PolygonByClicksAndFreehandByMoves) {
    pick(ToolId::Polygon);
    press(At(1500, 1500));
    moveTo(At(3000, 1500));
    release(At(3000, 1500));
    click(At(3000, 3000));
    // A double click is a click followed by the double-click message of its second press.
    click(At(1500, 3000));
    QTest::mouseDClick(&view(), Qt::LeftButton, {}, At(1500, 3000));
    QApplication::processEvents();
    ASSERT_EQ(doc().objects.size(), 1u);
    const model::DrawObject& polygon = doc().objects.front();
    ASSERT_EQ(polygon.type, ObjectType::Polygon);
    EXPECT_EQ(points(polygon), (std::vector<Point>{{1500, 1500}, {3000, 1500}, {3000, 3000}, {1500, 3000}}));
    EXPECT_FALSE(app.environment.toolDrag.active());

    pick(ToolId::OpenCurve);
    press(At(4500, 4500));
    for (int i = 1; i <= 50; ++i) {
        moveTo(At(4500 + 15 * i, 4500 + 30 * (i % 7)));
    }
    release(At(4500 + 15 * 50, 4500));
    ASSERT_EQ(doc().objects.size(), 2u);
    EXPECT_EQ(doc().objects.front().type, ObjectType::OpenCurve);
    EXPECT_EQ(points(doc().objects.front()).size(), 51u);
    undo();
    EXPECT_EQ(doc().objects.size(), 1u);
}

} // namespace
} // namespace quillet::shell
