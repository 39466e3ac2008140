// The recording Dc lists calls as given and keeps state like any Dc.
#include "platform/RecordingDc.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

namespace quillet::platform {
namespace {

using Calls = std::vector<std::string>;

TEST(RecordingDc, ListsEachCallWithItsLogicalArguments) {
    RecordingDc dc;
    dc.selectPen({PenStyle::InsideFrame, 3, {1, 2, 3}});
    dc.selectBrush(Brush::hatched(Hatch::Cross, {255, 0, 0}));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.rectangle({10, 20, 31, 41});
    dc.moveTo({0, 0});
    dc.lineTo({5, -5});
    const Point triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    dc.polygon(triangle);
    // Quotes and control characters are listed as a backslash, x and two upper-case hex digits, so
    // a text with a line end still makes a single entry.
    dc.textOut({5, 7}, "Hi \"you\"\r\n");
    // The image is listed by its size alone, not its pixels, and the negative width of the
    // destination stays as given.
    dc.stretchBlt({0, 0}, {-4, 4}, Image(QImage(2, 3, QImage::Format_RGB32)), {0, 0}, {2, 3},
                  BlitOp::SrcCopy);
    EXPECT_EQ(dc.calls(),
              (Calls{"SelectPen InsideFrame 3 1 2 3", "SelectBrush Hatched Cross 255 0 0",
                     "SetBkMode Transparent", "Rectangle 10 20 31 41", "MoveTo 0 0", "LineTo 5 -5",
                     "Polygon 3 0 0 10 0 5 8", "TextOut 5 7 \"Hi \\x22you\\x22\\x0D\\x0A\"",
                     "StretchBlt 0 0 -4 4 image 2x3 0 0 2 3 SrcCopy"}));
    // The position is kept although nothing is drawn: lineTo leaves it at its end point, and the
    // polygon, text and image calls after it don't move it.
    EXPECT_EQ(dc.currentPosition(), (Point{5, -5}));
    EXPECT_EQ(dc.callsStartingWith("Select").size(), 2u);
}

TEST(RecordingDc, MeasuresWithFixedMetricsAndCountsSaveLevels) {
    RecordingDc dc;
    Font font;
    font.height = 13;
    dc.selectFont(font);
    dc.setCharWidth(7);
    // Three characters of 7 make 21, and the height is the font's own 13.
    EXPECT_EQ(dc.textExtent("abc"), (Size{21, 13}));
    dc.setTextJustification(4, 2);
    // The justification shares 4 extra units over 2 breaks, so five characters, spaces included,
    // give 35 + 4 = 39.
    EXPECT_EQ(dc.textExtent("a b c").width, 5 * 7 + 4);
    EXPECT_EQ(dc.saveState(), 1);
    EXPECT_EQ(dc.saveState(), 2);
    // Going back to level 1 drops both saved levels, so the relative restore after it finds
    // nothing left and fails.
    EXPECT_TRUE(dc.restoreState(1));
    EXPECT_FALSE(dc.restoreState(-1));
    dc.setMapMode(MapMode::Anisotropic);
    dc.setWindowExtent({10, 10});
    dc.setViewportExtent({20, 20});
    // The viewport extent over the window extent is 20 / 10, so both coordinates double.
    EXPECT_EQ(dc.logicalToDevice({3, 4}), (Point{6, 8}));
}

} // namespace
} // namespace quillet::platform
