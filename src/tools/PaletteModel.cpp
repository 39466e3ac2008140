/*
 * Keeps the palette's scroll position and active tool in step. Scrolling and selecting both move
 * the position through scrollTo, whose old-minus-new result tells the widget how far to shift the
 * drawn rows. A press starts tracking, and later moves select through the same path until the
 * release.
 */
#include "tools/PaletteModel.h"

#include <algorithm>

namespace quillet::tools {

namespace {

int Number(ToolId tool) {
    return static_cast<int>(tool);
}

ToolId ToolAtNumber(int n) {
    return static_cast<ToolId>(std::clamp(n, 0, kToolCount - 1));
}

} // namespace

int PaletteScrollChange(PaletteScroll code, int rows, int position, int thumb) {
    switch (code) {
    case PaletteScroll::LineUp:
        return -1;
    case PaletteScroll::LineDown:
        return 1;
    // Paging leaves one row of overlap: with 5 rows visible it moves by 4.
    case PaletteScroll::PageUp:
        return 1 - rows;
    case PaletteScroll::PageDown:
        return rows - 1;
    case PaletteScroll::ThumbPosition:
    case PaletteScroll::ThumbTrack:
        return thumb - position;
    case PaletteScroll::Other:
        break;
    }
    return 0;
}

void PaletteModel::resize(int clientHeight) {
    m_clientHeight = std::max(0, clientHeight);
    m_position = std::clamp(m_position, 0, scrollMax());
}

int PaletteModel::scroll(PaletteScroll code, int thumb) {
    const int change = PaletteScrollChange(code, rows(), m_position, thumb);
    return scrollTo(std::clamp(m_position + change, 0, scrollMax()));
}

int PaletteModel::scrollTo(int position) {
    const int n = m_position - position;
    m_position = position;
    return n;
}

ToolId PaletteModel::toolAt(int y) const {
    // Above the client area y / 32 turns negative from -32 on, so dragging past an edge picks a
    // hidden row and select scrolls to it; the clamp stops at the first and last tool.
    return ToolAtNumber(m_position + y / kPaletteRowHeight);
}

platform::Rect PaletteModel::cell(ToolId tool) const {
    const int top = kPaletteRowHeight * (Number(tool) - m_position);
    return {0, top, kPaletteRowHeight, top + kPaletteRowHeight};
}

PaletteModel::Change PaletteModel::select(ToolId tool) {
    Change change;
    if (tool == m_active || Number(tool) < 0 || Number(tool) >= kToolCount) {
        return change;
    }
    // Both cells depend on the old m_position, so they are taken before the scroll.
    change.invertedOld = cell(m_active);
    change.invertedNew = cell(tool);
    m_active = tool;
    const int t = Number(tool);
    const int r = rows();
    if (t < m_position) {
        change.scrolledRows = scrollTo(t);
    } else if (t > m_position + r - 1 && m_position + r < kToolCount) {
        // With 5 rows at position 0, tool 7 scrolls to 3 and becomes the last visible row; the
        // result is -3.
        change.scrolledRows = scrollTo(t - r + 1);
    }
    return change;
}

PaletteModel::Change PaletteModel::press(int y) {
    m_tracking = true;
    return select(toolAt(y));
}

PaletteModel::Change PaletteModel::move(int y) {
    if (!m_tracking) {
        return {};
    }
    return select(toolAt(y));
}

} // namespace quillet::tools
