// The palette's rows, scrolling and selection, without a widget.
#include "tools/PaletteModel.h"

#include <gtest/gtest.h>

namespace quillet::tools {
namespace {

// The square of a row as it lies on screen, counted from the top of the palette and not by tool
// number: Cell(3) is {0, 96, 32, 128} whichever tool is scrolled there.
platform::Rect Cell(int row) {
    return {0, 32 * row, 32, 32 * row + 32};
}

TEST(PaletteModelTest, RowsAndScrollRange) {
    EXPECT_EQ(PaletteRows(0), 0);
    EXPECT_EQ(PaletteRows(31), 0);
    // Only whole rows count: 191 / 32 leaves a sixth row one pixel short.
    EXPECT_EQ(PaletteRows(191), 5);
    // The range is the 14 tools less the visible rows: 14 - 5 = 9.
    EXPECT_EQ(PaletteScrollMax(5), 9);
    EXPECT_EQ(PaletteScrollMax(14), 0);
    EXPECT_EQ(PaletteScrollMax(20), 0); // never below its minimum

    EXPECT_EQ(PaletteScrollChange(PaletteScroll::LineUp, 5, 3, 0), -1);
    EXPECT_EQ(PaletteScrollChange(PaletteScroll::LineDown, 5, 3, 0), 1);
    // A page is one row less than is visible, 5 - 1 = 4, so one row of the old view stays in
    // sight.
    EXPECT_EQ(PaletteScrollChange(PaletteScroll::PageUp, 5, 3, 0), -4);
    EXPECT_EQ(PaletteScrollChange(PaletteScroll::PageDown, 5, 3, 0), 4);
    // The thumb gives an absolute position, so the change is its distance from the present one: 7
    // - 3 = 4.
    EXPECT_EQ(PaletteScrollChange(PaletteScroll::ThumbTrack, 5, 3, 7), 4);
    EXPECT_EQ(PaletteScrollChange(PaletteScroll::ThumbPosition, 5, 3, 1), -2);
    EXPECT_EQ(PaletteScrollChange(PaletteScroll::Other, 5, 3, 7), 0);
}

TEST(PaletteModelTest, ScrollingStaysInRange) {
    PaletteModel palette;
    palette.resize(5 * 32 + 10);
    // The result is how far the contents move, so its sign is opposite to the change of position.
    EXPECT_EQ(palette.scroll(PaletteScroll::LineUp), 0);
    EXPECT_EQ(palette.scroll(PaletteScroll::PageDown), -4); // contents move up four rows
    EXPECT_EQ(palette.scrollPosition(), 4);
    // 20 is limited to the maximum of 9, which is five rows on from 4.
    EXPECT_EQ(palette.scroll(PaletteScroll::ThumbTrack, 20), -5);
    EXPECT_EQ(palette.scrollPosition(), 9);
    EXPECT_EQ(palette.scroll(PaletteScroll::LineDown), 0);
    // A taller palette pulls the position back into its smaller range.
    palette.resize(10 * 32);
    // Ten rows leave a range of 14 - 10 = 4.
    EXPECT_EQ(palette.scrollPosition(), 4);
}

TEST(PaletteModelTest, TheRowUnderTheMouseIsLimitedToTheTools) {
    PaletteModel palette;
    palette.resize(20 * 32);
    EXPECT_EQ(palette.toolAt(0), ToolId::Pointer);
    EXPECT_EQ(palette.toolAt(31), ToolId::Pointer);
    EXPECT_EQ(palette.toolAt(32 * 2 + 5), ToolId::Text);
    EXPECT_EQ(palette.toolAt(32 * 17), ToolId::ArrowHandle); // below the last icon
    EXPECT_EQ(palette.toolAt(-100), ToolId::Pointer);
}

TEST(PaletteModelTest, WhenEveryRowFitsSelectingNeverScrolls) {
    PaletteModel palette;
    palette.resize(15 * 32);
    EXPECT_EQ(palette.scrollMax(), 0);
    // y = 451 falls in row 14, one past the last tool, and is limited to row 13.
    const PaletteModel::Change c = palette.press(14 * 32 + 3);
    EXPECT_EQ(palette.activeTool(), ToolId::ArrowHandle);
    EXPECT_EQ(c.invertedOld, Cell(0));
    EXPECT_EQ(c.invertedNew, Cell(13));
    EXPECT_EQ(c.scrolledRows, 0);
    EXPECT_EQ(palette.scrollPosition(), 0);
}

TEST(PaletteModelTest, SelectingTheActiveToolDoesNothing) {
    PaletteModel palette;
    palette.resize(4 * 32);
    EXPECT_FALSE(palette.select(ToolId::Pointer).any());
    ASSERT_TRUE(palette.select(ToolId::Circle).any());
    EXPECT_EQ(palette.scrollPosition(), 2); // Circle (5) is now the last of four rows
    EXPECT_FALSE(palette.select(ToolId::Circle).any());
    EXPECT_EQ(palette.scrollPosition(), 2);
}

TEST(PaletteModelTest, SelectingBeyondTheVisibleRowsScrollsThemIntoView) {
    PaletteModel palette;
    palette.resize(4 * 32);
    PaletteModel::Change c = palette.select(ToolId::Bezier);
    EXPECT_EQ(c.invertedNew, Cell(10)); // inverted where it lay, then scrolled
    // Bezier is tool 10. To be the last of four rows it needs 10 - 3 = 7 at the top, so the
    // contents move up seven.
    EXPECT_EQ(c.scrolledRows, -7);
    EXPECT_EQ(palette.scrollPosition(), 7);
    EXPECT_EQ(palette.cell(ToolId::Bezier), Cell(3));
    c = palette.select(ToolId::Line);
    EXPECT_EQ(c.invertedOld, Cell(3));
    // Line is tool 1 and lies above the view, so it becomes the top row: 7 - 1 = 6 rows down.
    EXPECT_EQ(c.scrolledRows, 6);
    EXPECT_EQ(palette.scrollPosition(), 1);
}

TEST(PaletteModelTest, DraggingAboveTheTopRowScrollsUpOneToolPerMove) {
    PaletteModel palette;
    palette.resize(4 * 32);
    palette.scroll(PaletteScroll::ThumbPosition, 6);
    palette.press(5); // the top row: tool 6
    EXPECT_EQ(palette.activeTool(), ToolId::Arc);
    EXPECT_EQ(palette.move(-10).scrolledRows, 0); // still within the top row's division
    for (int expected = 5; expected >= 0; --expected) {
        // -40 / 32 gives row -1, the tool just above the top one. Selecting it scrolls by one row,
        // which puts the next tool up in reach of the same mouse position.
        const PaletteModel::Change c = palette.move(-40);
        EXPECT_EQ(c.scrolledRows, 1);
        EXPECT_EQ(palette.scrollPosition(), expected);
        EXPECT_EQ(static_cast<int>(palette.activeTool()), expected);
    }
    EXPECT_FALSE(palette.move(-40).any()); // tool 0 is shown and active
    palette.release();
    EXPECT_FALSE(palette.move(100).any()); // no longer tracking
    EXPECT_EQ(palette.activeTool(), ToolId::Pointer);
}

} // namespace
} // namespace quillet::tools
