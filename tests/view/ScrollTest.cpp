// Scrolling through the view's real scroll bars: thumbs as percentages of the scrollable span,
// the delta of each scroll code, the clamping, and the pixels moved instead of repainted.
#include "view/ViewTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace quillet::view {
namespace {

using namespace quillet::testing;

// A client area of 664 × 400 pixels: rulers of 24 pixels leave 640 × 376, which is 9600 × 5640
// units; the page is 12240 × 15840.
class ViewScroll : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        SetClientSize(664, 400);
    }
    QScrollBar& Bar(Axis axis) { return *view->scrollBar(axis); }
};

TEST_F(ViewScroll, ScrollCodesMoveByTheirDeltaWithinThePage) {
    ASSERT_EQ(doc->visibleWidth, 9600);
    ASSERT_EQ(doc->visibleHeight, 5640);
    struct Step {
        const char* name;
        QAbstractSlider::SliderAction action;
        int origin;
        int thumb; // origin × 100 / 2640
    };
    for (const Step s :
         {Step{"line down: a sixteenth of the view", QAbstractSlider::SliderSingleStepAdd, 600, 22},
          Step{"line down again", QAbstractSlider::SliderSingleStepAdd, 1200, 45},
          Step{"page down stops at the page's edge", QAbstractSlider::SliderPageStepAdd, 2640, 100},
          Step{"line down at the edge", QAbstractSlider::SliderSingleStepAdd, 2640, 100},
          Step{"line up", QAbstractSlider::SliderSingleStepSub, 2040, 77},
          Step{"page up stops at 0", QAbstractSlider::SliderPageStepSub, 0, 0},
          Step{"to the end is ignored", QAbstractSlider::SliderToMaximum, 0, 0}}) {
        SCOPED_TRACE(s.name);
        Bar(Axis::Horizontal).triggerAction(s.action);
        EXPECT_EQ(doc->originX, s.origin);
        EXPECT_EQ(Bar(Axis::Horizontal).value(), s.thumb);
        EXPECT_EQ(Bar(Axis::Horizontal).sliderPosition(), s.thumb);
    }
    EXPECT_EQ(doc->originY, 0);
    EXPECT_EQ(textEdit.ended, 7) << "every scroll message ends a text edit first";
}

TEST_F(ViewScroll, TheThumbScrollsOnlyWhenReleased) {
    QScrollBar& bar = Bar(Axis::Horizontal);
    bar.setSliderDown(true);
    bar.setSliderPosition(50);
    EXPECT_EQ(doc->originX, 0) << "tracking moves nothing";
    EXPECT_EQ(bar.value(), 0);
    bar.setSliderDown(false);
    EXPECT_EQ(doc->originX, 2640 * 50 / 100);
    EXPECT_EQ(bar.value(), 50);

    // The new position is taken relative to the thumb's: from 50 to 25 is a quarter span back.
    bar.setSliderDown(true);
    bar.setSliderPosition(25);
    bar.setSliderDown(false);
    EXPECT_EQ(doc->originX, 1320 - 2640 * 25 / 100);
    EXPECT_EQ(bar.value(), 25);
}

TEST_F(ViewScroll, PageKeysScrollVertically) {
    view->pageDown();
    EXPECT_EQ(doc->originY, 5640);
    EXPECT_EQ(Bar(Axis::Vertical).value(), 5640 * 100 / (15840 - 5640));
    view->pageDown();
    view->pageDown();
    EXPECT_EQ(doc->originY, 15840 - 5640);
    view->pageUp();
    EXPECT_EQ(doc->originY, 15840 - 2 * 5640);
    EXPECT_EQ(doc->originX, 0);
}

TEST_F(ViewScroll, AWheelNotchScrollsByTheDesktopsLines) {
    QWheelEvent down(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &down);
    EXPECT_EQ(doc->originY, QApplication::wheelScrollLines() * (5640 / 16));
    QWheelEvent sideways(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, -120),
                         Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &sideways);
    EXPECT_EQ(doc->originX, QApplication::wheelScrollLines() * 600);
}

TEST_F(ViewScroll, BarsExistOnlyWhileThePageIsAtLeastAsWideAsTheView) {
    // 840 pixels less the ruler are exactly the page's 12240 units: a bar with its thumb at 0.
    SetClientSize(840, 400);
    EXPECT_EQ(doc->visibleWidth, 12240);
    EXPECT_FALSE(Bar(Axis::Horizontal).isHidden());
    EXPECT_EQ(Bar(Axis::Horizontal).value(), 0);

    SetClientSize(1000, 400);
    EXPECT_TRUE(Bar(Axis::Horizontal).isHidden());
    EXPECT_FALSE(Bar(Axis::Vertical).isHidden());
    doc->originX = 500; // as a drawing saved from a narrower window may hold
    view->scrollCommand(Axis::Horizontal, ScrollCode::LineDown);
    EXPECT_EQ(doc->originX, 0) << "any request on a view wider than the page sets the origin to 0";
}

TEST_F(ViewScroll, GrowingTheViewLeavesTheOriginUntilTheNextRequest) {
    Bar(Axis::Horizontal).triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(doc->originX, 2640);
    SetClientSize(700, 400); // 10140 units visible: the last scroll position is now 2100
    EXPECT_EQ(doc->visibleWidth, 10140);
    EXPECT_EQ(doc->originX, 2640);
    Bar(Axis::Horizontal).triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(doc->originX, 2100) << "even a line down is clamped back onto the page";
}

TEST_F(ViewScroll, RefitBringsTheOriginBackOntoASmallerPage) {
    doc->originX = 2640;
    doc->originY = 10200;
    view->updateNow();
    const int width = 9000;
    const int height = 8000;
    env.pageWidth = &width;
    env.pageHeight = &height;
    view->refitViewToPage();
    EXPECT_TRUE(Bar(Axis::Horizontal).isHidden()) << "the view is wider than the page";
    EXPECT_EQ(doc->originX, 0);
    EXPECT_EQ(doc->originY, 8000 - doc->visibleHeight);
    EXPECT_EQ(Bar(Axis::Vertical).value(), 100);
    EXPECT_EQ(view->pendingRegion(), QRegion(QRect(QPoint(0, 0), view->clientSize())));
    env.pageWidth = &kDefaultPageWidth;
    env.pageHeight = &kDefaultPageHeight;
}

// Moving by a delta moves the drawing area's pixels by the difference of the origin quotients and
// repaints only the uncovered strip and the rulers: a mark drawn into the pixels moves with them,
// and apart from it the picture is what a full repaint gives.
TEST_F(ViewScroll, ScrollViewByMovesThePixelsAndRepaintsOnlyTheStripAndTheRulers) {
    AddRectangle({1440, 1440, 2880, 2160});
    AddRectangle({6000, 2400, 8000, 4000});
    struct Case {
        const char* name;
        Axis axis;
        std::int16_t start;
        int delta;
        int pixels; // how far the picture moves, right or down
    };
    for (const Case c :
         {Case{"right", Axis::Horizontal, 0, 600, -40}, Case{"left", Axis::Horizontal, 1200, -600, 40},
          Case{"down", Axis::Vertical, 0, 600, -40}, Case{"up", Axis::Vertical, 1200, -600, 40},
          Case{"part of a pixel", Axis::Horizontal, 0, 100, -6},
          Case{"a part that crosses a pixel", Axis::Horizontal, 10, 10, -1}}) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.axis == Axis::Horizontal;
        doc->originX = horizontal ? c.start : 0;
        doc->originY = horizontal ? 0 : c.start;
        Repainted();
        const QPoint mark(300, 200);
        const QPoint moved = mark + (horizontal ? QPoint(c.pixels, 0) : QPoint(0, c.pixels));
        auto invert = [&](QPoint p) { view->feedbackDc()->invertRect({p.x(), p.y(), p.x() + 3, p.y() + 3}); };
        invert(mark);

        EXPECT_TRUE(view->scrollViewBy(c.axis, c.delta));
        EXPECT_EQ(horizontal ? doc->originX : doc->originY, c.start + c.delta);
        EXPECT_TRUE(view->pendingRegion().isEmpty()) << "the strip is painted before the call returns";
        QImage scrolled = view->surface().copy();
        const QImage fresh = Repainted();
        EXPECT_NE(Rgb(scrolled, moved.x(), moved.y()), Rgb(fresh, moved.x(), moved.y())) << "the mark moved";
        QPainter undo(&scrolled);
        undo.setCompositionMode(QPainter::RasterOp_NotDestination);
        undo.fillRect(QRect(moved, QSize(3, 3)), Qt::black);
        undo.end();
        // The rulers are repainted, so apart from the mark the whole picture is a repaint's.
        EXPECT_TRUE(scrolled == fresh) << Difference(scrolled, fresh);
    }
}

// A page moves the picture by more than half the view: the pixels that land leave a band between
// themselves and the strip they came from, and that band is repainted as well.
TEST_F(ViewScroll, APageScrollLeavesNoStalePixels) {
    for (int i = 0; i < 12; ++i) {
        const auto at = static_cast<std::int16_t>(300 + i * 1200);
        AddRectangle({200, at, 8000, static_cast<std::int16_t>(at + 700)});
    }
    Repainted();
    for (const auto action : {QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepAdd,
                              QAbstractSlider::SliderPageStepSub}) {
        const int before = doc->originY;
        Bar(Axis::Vertical).triggerAction(action);
        ASSERT_GT(std::abs(doc->originY - before), 5640 / 2) << "more than half the view";
        const QImage scrolled = Painted().copy();
        const QImage fresh = Repainted();
        EXPECT_TRUE(scrolled == fresh) << doc->originY << ": " << Difference(scrolled, fresh);
    }
}

TEST_F(ViewScroll, AViewWithoutADocumentIgnoresEverything) {
    view->setDocument(nullptr);
    SetClientSize(1000, 400);
    EXPECT_FALSE(Bar(Axis::Horizontal).isHidden()) << "no scroll bar updates";
    view->scrollCommand(Axis::Vertical, ScrollCode::PageDown);
    EXPECT_FALSE(view->scrollViewBy(Axis::Horizontal, 600));
    view->showRulerMarks();
    const QImage s = Repainted();
    QImage white(s.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(s, white);
    EXPECT_EQ(doc->originY, 0);
    EXPECT_EQ(doc->rulerMarkShowCount, 0);
}

// Whatever the scroll code and axis, the pixels after a scroll are those of a full repaint of the
// same state, rulers, grid and ruler marks included. The start origins are no whole number of
// pixels, so the rulers' ticks fall differently after every move.
TEST_F(ViewScroll, EveryScrollCodeLeavesWhatAFullRepaintDraws) {
    AddRectangle({1440, 1440, 2880, 2160});
    AddRectangle({200, 4000, 9000, 4500});
    doc->rulerMarkX = 3000;
    doc->rulerMarkY = 3000;
    env.focusedView = view;
    struct Case {
        const char* name;
        Axis axis;
        std::int16_t start;
        QAbstractSlider::SliderAction action; // SliderNoAction: the thumb dragged to `thumb`
        int thumb;
    };
    using A = QAbstractSlider::SliderAction;
    for (const Case c : {
             Case{"a line down from the top", Axis::Vertical, 0, A::SliderSingleStepAdd, 0},
             Case{"a line right from the left", Axis::Horizontal, 0, A::SliderSingleStepAdd, 0},
             Case{"line down", Axis::Vertical, 1000, A::SliderSingleStepAdd, 0},
             Case{"line up", Axis::Vertical, 1000, A::SliderSingleStepSub, 0},
             Case{"page down", Axis::Vertical, 1000, A::SliderPageStepAdd, 0},
             Case{"page up", Axis::Vertical, 6000, A::SliderPageStepSub, 0},
             Case{"thumb down", Axis::Vertical, 1000, A::SliderNoAction, 40},
             Case{"thumb up", Axis::Vertical, 6000, A::SliderNoAction, 20},
             Case{"line right", Axis::Horizontal, 1000, A::SliderSingleStepAdd, 0},
             Case{"line left", Axis::Horizontal, 1000, A::SliderSingleStepSub, 0},
             Case{"page right", Axis::Horizontal, 1000, A::SliderPageStepAdd, 0},
             Case{"page left", Axis::Horizontal, 2000, A::SliderPageStepSub, 0},
             Case{"thumb right", Axis::Horizontal, 1000, A::SliderNoAction, 70},
             Case{"thumb left", Axis::Horizontal, 2000, A::SliderNoAction, 10},
         }) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.axis == Axis::Horizontal;
        doc->originX = horizontal ? c.start : 500;
        doc->originY = horizontal ? 500 : c.start;
        view->updateScrollBars();
        view->showRulerMarks();
        Repainted();
        const int before = horizontal ? doc->originX : doc->originY;
        QScrollBar& bar = Bar(c.axis);
        if (c.action == A::SliderNoAction) {
            bar.setSliderDown(true);
            bar.setSliderPosition(c.thumb);
            bar.setSliderDown(false);
        } else {
            bar.triggerAction(c.action);
        }
        ASSERT_NE(horizontal ? doc->originX : doc->originY, before) << "the view scrolled";
        ASSERT_TRUE(view->pendingRegion().isEmpty());
        const QImage scrolled = view->surface().copy();
        const QImage fresh = Repainted();
        EXPECT_TRUE(scrolled == fresh) << Difference(scrolled, fresh);
        view->hideRulerMarks();
    }
}

} // namespace
} // namespace quillet::view
