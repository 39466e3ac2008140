// The rulers, page edges and grid as the view's pixels show them at 96 pixels per inch: 15 units
// a pixel, rulers 24 pixels thick, so logical x maps to x / 15 + 24 with the origin at 0.
#include "platform/RecordingDc.h"
#include "render/RealiserStyleValues.h"
#include "view/PaintSequence.h"
#include "view/Rulers.h"
#include "view/ViewTestSupport.h"

#include <QCoreApplication>

#include <set>
#include <string>
#include <utility>

namespace quillet::view {
namespace {

using namespace quillet::testing;

class RulerPaint : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        doc->gridShown = 0;
        SetClientSize(400, 300);
    }
};

// Dark pixels from (x, y) stepping by (dx, dy) until the first pixel that is not dark.
int DarkRun(const QImage& s, int x, int y, int dx, int dy) {
    int n = 0;
    for (; s.valid(x, y) && Dark(s, x, y); x += dx, y += dy) {
        ++n;
    }
    return n;
}

bool AnyDark(const QImage& s, QRect cell) {
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (Dark(s, x, y)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(RulerPaint, TicksReachFromTheInnerEdgeByTheirLength) {
    const QImage& s = Painted();
    struct Case {
        const char* name;
        int tick;   // k: the tick at k × 90 units, 6k pixels from the ruler edge
        int pixels; // 360, 288, 216, 144 and 72 units
    };
    for (const Case c : {Case{"inch", 16, 24}, Case{"half inch", 8, 19}, Case{"quarter", 4, 14},
                         Case{"third quarter", 12, 14}, Case{"eighth", 2, 9}, Case{"sixteenth", 1, 4},
                         Case{"last sixteenth", 15, 4}}) {
        SCOPED_TRACE(c.name);
        const int at = 24 + 6 * c.tick;
        EXPECT_EQ(DarkRun(s, at, 24, 0, -1), c.pixels) << "top ruler, x " << at;
        EXPECT_EQ(DarkRun(s, 24, at, -1, 0), c.pixels) << "left ruler, y " << at;
    }
    // The inner edges run along both strips; the corner where they meet stays white.
    EXPECT_EQ(DarkRun(s, 24, 24, 1, 0), 400 - 24);
    EXPECT_EQ(DarkRun(s, 24, 24, 0, 1), 300 - 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            ASSERT_TRUE(White(s, x, y)) << x << ", " << y;
        }
    }
}

TEST_F(RulerPaint, InchNumbersStandJustPastTheirTicks) {
    const QImage& s = Painted();
    // "0" 45 units (3 pixels) past the ruler edge, "1" one inch further, at the strips' outer edges.
    const QRect zeroTop(27, 0, 8, 14);
    const QRect oneTop(123, 0, 8, 14);
    EXPECT_TRUE(AnyDark(s, zeroTop));
    EXPECT_TRUE(AnyDark(s, oneTop));
    EXPECT_NE(s.copy(zeroTop), s.copy(oneTop)) << "two different numbers";
    EXPECT_TRUE(AnyDark(s, QRect(0, 27, 8, 14)));
    EXPECT_TRUE(AnyDark(s, QRect(0, 123, 8, 14)));
    // No tick but the inch ticks reaches the outer five rows between the numbers.
    EXPECT_FALSE(AnyDark(s, QRect(40, 0, 78, 5)));
}

TEST_F(RulerPaint, ScrolledRulerStartsOneTickBeforeTheOrigin) {
    doc->originX = 1000;
    const ViewGeometry geometry = view->viewGeometry();
    platform::RecordingDc dc;
    PaintRulers(geometry, dc, geometry.clientLogical(), geometry.clientLogical(), std::nullopt);
    const auto& calls = dc.calls();
    // The origin's quotient is 1000 / 15 = 66 pixels: 900 units (k = 10, 144 units long) map to
    // 60 − 66 + 24 = 18, and the next inch number, "1" at 1440 + 45, to 99 − 66 + 24 = 57.
    const auto tick = std::find(calls.begin(), calls.end(), "MoveTo 18 24");
    ASSERT_NE(tick, calls.end());
    EXPECT_EQ(*std::next(tick), "LineTo 18 15");
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "MoveTo 12 24"), calls.end()) << "k = 9 is not drawn";
    const auto texts = dc.callsStartingWith("TextOut");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "TextOut 57 0 \"1\"");
}

TEST_F(RulerPaint, EachStripIsDrawnOnlyWhenTheRepaintReachesIt) {
    const ViewGeometry geometry = view->viewGeometry();
    struct Case {
        const char* name;
        platform::Rect update;
        bool top;
        bool left;
    };
    // Grown by 5 pixels, a repaint from row 29 still reaches the top strip's inner edge at 24.
    for (const Case c :
         {Case{"both", {0, 0, 400, 300}, true, true}, Case{"top", {100, 29, 200, 200}, true, false},
          Case{"left", {29, 100, 200, 200}, false, true},
          Case{"neither", {30, 30, 200, 200}, false, false}}) {
        SCOPED_TRACE(c.name);
        platform::RecordingDc dc;
        PaintRulers(geometry, dc, PaintFilter(geometry.mapping, c.update), geometry.clientLogical(),
                    std::nullopt);
        const auto texts = dc.callsStartingWith("TextOut");
        const bool top = std::find(texts.begin(), texts.end(), "TextOut 27 0 \"0\"") != texts.end();
        const bool left = std::find(texts.begin(), texts.end(), "TextOut 0 27 \"0\"") != texts.end();
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(left, c.left);
    }
}

class GridPaint : public ViewTest {};

TEST_F(GridPaint, DotsEveryQuarterInchAndNothingBeyondThePage) {
    struct Case {
        const char* name;
        bool rulers;
        int offset;   // pixel of logical 0
        int pageEdge; // column of the page's right edge line; 0: none
    };
    // The page is 12240 units, 816 pixels; the view is 1000 pixels wide.
    for (const Case c : {Case{"rulers", true, 24, 840}, Case{"no rulers", false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        doc->rulerShown = c.rulers ? 1 : 0;
        SetClientSize(1000, 300);
        const QImage s = Repainted();
        std::set<std::pair<int, int>> expected;
        std::set<std::pair<int, int>> dark;
        for (int y = 25; y < 300; ++y) {
            for (int x = 25; x < 1000; ++x) {
                const bool onLine = x == c.pageEdge;
                const bool beyond = c.pageEdge != 0 && x > c.pageEdge;
                const bool dot = (x - c.offset) % 24 == 0 && (y - c.offset) % 24 == 0;
                if (onLine || (dot && !beyond)) {
                    expected.insert({x, y});
                }
                if (Dark(s, x, y)) {
                    dark.insert({x, y});
                }
            }
        }
        EXPECT_EQ(dark, expected);
        if (c.pageEdge != 0) {
            // The edge line crosses the ruler too; nothing of the ruler lies beyond it.
            EXPECT_EQ(DarkRun(s, c.pageEdge, 0, 0, 1), 300);
            EXPECT_FALSE(AnyDark(s, QRect(c.pageEdge + 1, 0, 1000 - c.pageEdge - 1, 25)));
        }
    }
}

class ViewPaint : public ViewTest {};

TEST_F(ViewPaint, TheWidgetPaintsWhatIsPendingBeforeItShowsTheSurface) {
    SetClientSize(400, 300);
    ASSERT_FALSE(view->pendingRegion().isEmpty());
    QCoreApplication::processEvents(); // the window is exposed and painted
    EXPECT_TRUE(view->pendingRegion().isEmpty());
    EXPECT_TRUE(Dark(view->surface(), 24, 100)) << "the left ruler's inner edge";
    QImage shown(view->size(), QImage::Format_RGB32);
    view->render(&shown, {}, QRegion(QRect(QPoint(0, 0), view->clientSize())), QWidget::DrawWindowBackground);
    EXPECT_TRUE(shown.copy(QRect(QPoint(0, 0), view->clientSize())) == view->surface());
}

TEST_F(ViewPaint, MultipleSelectionGetsGroupHandlesAfterTheObjects) {
    SetClientSize(400, 300);
    AddRectangle({1440, 1440, 2880, 2160}).selected = 1;
    AddRectangle({1800, 1620, 2160, 1980}).selected = 1;
    doc->selectionState = model::SelectionState::Several;
    doc->selectionBounds = {1440, 1440, 2880, 2160};
    const ViewGeometry geometry = view->viewGeometry();
    const render::RealiserStyleValues values(realiser);
    const render::RenderContext context(*doc, geometry.mapping, values);
    platform::RecordingDc dc;
    PaintView(context, geometry, dc, {0, 0, 400, 300}, false);
    const auto& calls = dc.calls();
    auto index = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    // Rulers, then the drawing area's clip, grid dots, objects and the group handles last: the
    // handle of (1440, 1440) is the 90-unit square at pixels 117…123, grown by 2.
    EXPECT_LT(index("ExcludeClipRect 0 0 24 24"), index("IntersectClipRect 25 25 400 300"));
    EXPECT_LT(index("IntersectClipRect 25 25 400 300"), index("PatBlt 48 48 49 49 Blackness"));
    EXPECT_LT(index("PatBlt 48 48 49 49 Blackness"), index("Rectangle 120 120 217 169"));
    const std::vector<std::string> last(calls.end() - 8, calls.end());
    EXPECT_EQ(last.front(), "InvertRect 115 115 125 125");
    EXPECT_EQ(last.back(), "InvertRect 163 163 173 173");
    // The objects' own handles are gray while several are selected.
    EXPECT_EQ(dc.callsStartingWith("FillRect").size(), 16u);
    EXPECT_EQ(dc.callsStartingWith("InvertRect").size(), 8u);
}

} // namespace
} // namespace quillet::view
