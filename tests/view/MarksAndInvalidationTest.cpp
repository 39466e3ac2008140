// Ruler position marks, inverted so that drawing them twice restores the pixels, and the
// rectangles the invalidation operations ask to repaint.
#include "view/Invalidation.h"
#include "view/PixelSurface.h"
#include "view/ViewTestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

namespace quillet::view {
namespace {

using namespace quillet::testing;

class RulerMarks : public ViewTest {
protected:
    QImage base;   // the picture without marks
    QImage marked; // the picture with them

    void SetUp() override {
        ViewTest::SetUp();
        SetClientSize(400, 300);
        // 1200 units are pixel 104 on both rulers, between ticks and clear of the numbers.
        doc->rulerMarkX = 1200;
        doc->rulerMarkY = 1200;
        env.focusedView = view;
        base = Repainted();
        view->showRulerMarks();
        marked = view->surface().copy();
        view->hideRulerMarks();
    }
    bool Shown() const { return view->surface() == marked; }
    bool Hidden() const { return view->surface() == base; }
};

TEST_F(RulerMarks, AreOnePixelAcrossEachStripInvertedWithGray) {
    ASSERT_TRUE(Hidden());
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(Rgb(marked, 104, i), 0x7F7F7Fu) << "top strip, row " << i;
        EXPECT_EQ(Rgb(marked, i, 104), 0x7F7F7Fu) << "left strip, column " << i;
    }
    EXPECT_EQ(Rgb(marked, 104, 24), 0u) << "the inner edge is left alone";
    marked.setPixel(104, 0, base.pixel(104, 0));
    EXPECT_NE(marked, base);
}

TEST_F(RulerMarks, TheShowCountNestsSoHidingAndShowingTwiceRestores) {
    struct Step {
        const char* name;
        bool show;
        bool shownAfter;
    };
    for (const Step s :
         {Step{"show", true, true}, Step{"show again", true, true}, Step{"hide once", false, true},
          Step{"hide to zero", false, false}, Step{"hide below zero", false, false},
          Step{"show back to zero", true, false}, Step{"show", true, true}, Step{"hide", false, false}}) {
        SCOPED_TRACE(s.name);
        if (s.show) {
            view->showRulerMarks();
        } else {
            view->hideRulerMarks();
        }
        EXPECT_EQ(Shown(), s.shownAfter);
        EXPECT_EQ(Hidden(), !s.shownAfter);
    }
}

TEST_F(RulerMarks, ARepaintRedrawsThemOnlyInTheFocusedView) {
    view->showRulerMarks();
    Repainted();
    EXPECT_TRUE(Shown());
    env.focusedView = nullptr;
    Repainted();
    EXPECT_TRUE(Hidden()) << "the repaint erased them and did not draw them again";
}

TEST_F(RulerMarks, ScrollingTakesThemOffThePixelsBeingMoved) {
    view->showRulerMarks();
    ASSERT_TRUE(view->scrollViewBy(Axis::Horizontal, 600));
    // The marks were hidden before the move and shown after it at the same position.
    EXPECT_EQ(doc->rulerMarkShowCount, 1);
    const QImage scrolled = view->surface().copy();
    view->hideRulerMarks();
    // Hidden again, the picture is what a repaint at the new origin gives.
    const QImage afterHiding = view->surface().copy();
    const QImage repainted = Repainted();
    EXPECT_TRUE(afterHiding == repainted)
        << "no mark is carried along with the pixels: " << Difference(afterHiding, repainted);
    EXPECT_NE(scrolled, afterHiding);
}

// A recording of the invalidated rectangles.
struct Rects final : Invalidator {
    std::vector<platform::Rect> rects;
    void invalidateRect(const platform::Rect& r) override { rects.push_back(r); }
};

class ViewInvalidation : public ViewTest {};

// With rulers at 96 pixels per inch, x maps to x × 96 / 1440 + 24.
TEST_F(ViewInvalidation, APenGrowsTheAreaButATextsFontDoesNot) {
    const render::ViewMapping m = view->mapping();
    model::DrawObject line(model::ObjectType::Line);
    line.pen = 1;
    line.as<model::LineGeometry>() = {{2880, 2160}, {1440, 1440}};
    model::DrawObject text(model::ObjectType::Text);
    text.pen = 1; // a font index
    text.as<model::TextGeometry>().box = {1440, 1440, 2880, 2160};

    Rects forLine;
    InvalidateObject(m, forLine, line);
    const std::vector<platform::Rect> lineRects{
        {91, 91, 245, 197},   // bounds grown by 360 units, mapped, grown by 5 pixels
        {203, 163, 229, 173}, // the handle at (2880, 2160): pixels 213…219 × 165…171, grown 10 and 2
        {107, 115, 133, 125}, // the handle at (1440, 1440)
    };
    EXPECT_EQ(forLine.rects, lineRects);

    Rects forText;
    InvalidateObject(m, forText, text);
    ASSERT_EQ(forText.rects.size(), 9u) << "the area and the eight box handles";
    EXPECT_EQ(forText.rects[0], (platform::Rect{115, 115, 221, 173}));
    EXPECT_EQ(forText.rects[1], (platform::Rect{107, 115, 133, 125}));
    EXPECT_EQ(forText.rects[7], (platform::Rect{203, 163, 229, 173}));
}

// A target that says what it is asked whether it covers, and covers nothing.
struct AskedRects final : Invalidator {
    std::vector<platform::Rect> rects;
    std::vector<platform::Rect> asked;
    void invalidateRect(const platform::Rect& r) override { rects.push_back(r); }
    bool covers(const platform::Rect& r) const override {
        const_cast<AskedRects*>(this)->asked.push_back(r);
        return false;
    }
};

// An operation passes over an object only when the target covers a rectangle holding every
// rectangle it would have given: handles at points outside the box and pen margins included.
TEST_F(ViewInvalidation, AnObjectIsPassedOverOnlyWhereEverythingItWouldRepaintIsCovered) {
    const render::ViewMapping m = view->mapping();
    model::DrawObject arc(model::ObjectType::Arc);
    arc.pen = 1;
    arc.as<model::ArcGeometry>().box = {1440, 1440, 2880, 2160};
    arc.as<model::ArcGeometry>().start = {-3000, 9000}; // radial points far outside the box
    arc.as<model::ArcGeometry>().end = {7000, -500};
    model::DrawObject polygon(model::ObjectType::Polygon);
    polygon.pen = 1;
    polygon.as<model::PointListGeometry>() = {{100, 100, 400, 400}, {{100, 100}, {5000, 6000}, {400, 400}}};
    model::DrawObject line(model::ObjectType::Line);
    line.as<model::LineGeometry>() = {{2880, 2160}, {1440, 1440}};
    model::DrawObject nearTheEdge(model::ObjectType::Rectangle);
    nearTheEdge.pen = 1;
    nearTheEdge.as<model::BoxGeometry>().box = {32600, 100, 32700, 200}; // its margin wraps to 16 bits
    for (const model::DrawObject* object : {&arc, &polygon, &line, &nearTheEdge}) {
        SCOPED_TRACE(model::ObjectTypeName(object->type));
        for (const bool handlesOnly : {false, true}) {
            AskedRects target;
            if (handlesOnly) {
                InvalidateObjectHandles(m, target, *object);
            } else {
                InvalidateObject(m, target, *object);
            }
            ASSERT_FALSE(target.rects.empty());
            if (object == &nearTheEdge) {
                EXPECT_TRUE(target.asked.empty()) << "no rectangle holds what wraps around";
                continue;
            }
            ASSERT_FALSE(target.asked.empty());
            const platform::Rect reach = target.asked.front();
            for (const platform::Rect& r : target.rects) {
                EXPECT_TRUE(r.left >= reach.left && r.top >= reach.top && r.right <= reach.right &&
                            r.bottom <= reach.bottom)
                    << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            }
        }
    }
    struct Everything final : Invalidator {
        int rects = 0;
        void invalidateRect(const platform::Rect&) override { ++rects; }
        bool covers(const platform::Rect&) const override { return true; }
    } covered;
    InvalidateObject(m, covered, arc);
    InvalidateObjectHandles(m, covered, polygon);
    EXPECT_EQ(covered.rects, 0);
}

// Only merged rectangles cover: until then each one is painted on its own, and a larger one would
// repaint pixels (feedback among them) that nothing asked to repaint.
TEST(PixelSurfaceCover, OnlyTheMergedBoundsCoverWhatLiesOnTheSurface) {
    PixelSurface surface(QSize(200, 100));
    surface.takePending();
    surface.invalidate(QRect(10, 10, 5, 5));
    EXPECT_FALSE(surface.covers(QRect(11, 11, 2, 2))) << "one rectangle of its own";
    for (int i = 0; i < 70; ++i) {
        surface.invalidate(QRect(20 + i, 20, 1, 1));
    }
    EXPECT_EQ(surface.pending(), QRegion(QRect(10, 10, 80, 11)));
    EXPECT_TRUE(surface.covers(QRect(12, 12, 50, 5)));
    EXPECT_FALSE(surface.covers(QRect(12, 12, 90, 5)));
    EXPECT_TRUE(surface.covers(QRect(-50, -50, 10, 10))) << "off the surface: nothing to add";
    surface.takePending();
    EXPECT_FALSE(surface.covers(QRect(12, 12, 2, 2)));
}

TEST_F(ViewInvalidation, DeletingTheSelectionRepaintsItsAreaAndTellsTheWindow) {
    SetClientSize(400, 300);
    model::DrawObject& doomed = AddRectangle({1440, 1440, 2880, 2160});
    doomed.selected = 1;
    doc->selectionState = model::SelectionState::One;
    doc->selectedObject = &doomed;
    doc->selectionBounds = {1440, 1440, 2880, 2160};
    Repainted();
    ASSERT_TRUE(Dark(view->surface(), 120, 150)) << "the rectangle's left edge";

    EXPECT_EQ(model::DeleteSelectedObjects(*view), 1u);
    const QRect area = view->pendingRegion().boundingRect();
    EXPECT_EQ(area, QRect(QPoint(107, 115), QPoint(228, 172))) << "the area and the handles, twice";
    EXPECT_EQ(host.changes, 1);
    view->updateNow();
    EXPECT_TRUE(White(view->surface(), 120, 150));
}

// A tool that keeps the presses it was handed.
struct PressRecorder final : tools::Tool {
    std::vector<tools::ToolPoints> presses;
    void leftDown(tools::ToolView&, const tools::ToolPoints& p) override { presses.push_back(p); }
};

TEST_F(ViewInvalidation, MouseMessagesReachTheActiveToolUnlessTheViewIsLocked) {
    SetClientSize(400, 300);
    auto recorder = std::make_unique<PressRecorder>();
    PressRecorder& polygon = *recorder;
    tools.setTool(tools::ToolId::Polygon, std::move(recorder));
    palette.active = tools::ToolId::Polygon; // it is handed the point as mapped, before clamping
    auto press = [&] {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(50, 60), view->mapToGlobal(QPointF(50, 60)),
                          Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    host.locked = true;
    press();
    EXPECT_TRUE(polygon.presses.empty());
    EXPECT_EQ(textEdit.ended, 0);
    host.locked = false;
    press();
    ASSERT_EQ(polygon.presses.size(), 1u);
    // 15 LogicalUnits a pixel, the page's corner 24 pixels in from the client's behind the rulers.
    EXPECT_EQ(polygon.presses[0].unclamped, (model::Point{(50 - 24) * 15, (60 - 24) * 15}));
    EXPECT_TRUE(polygon.presses[0].shift);
    EXPECT_FALSE(polygon.presses[0].control);
    EXPECT_TRUE(polygon.presses[0].leftHeld);
    EXPECT_EQ(textEdit.ended, 1) << "a left press ends an in-place edit first";
}

} // namespace
} // namespace quillet::view
