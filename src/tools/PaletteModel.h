#pragma once
// The tool palette without its widget: fourteen 32-pixel rows, one tool each, scrolled by whole
// rows; the active tool; the row under the mouse; what selecting a tool inverts and how far it
// scrolls; and the tracking of a press-and-drag across the rows. The widget asks it and draws.

#include "platform/DcTypes.h"
#include "tools/ToolId.h"

#include <optional>

namespace quillet::tools {

inline constexpr int kPaletteRowHeight = 32;

// Whole rows that fit in a client area of that height.
constexpr int PaletteRows(int clientHeight) {
    return clientHeight > 0 ? clientHeight / kPaletteRowHeight : 0;
}
// The largest scroll position: the first visible row never goes below the point where the last
// tool is the last row. 0 when every row fits.
constexpr int PaletteScrollMax(int rows) {
    return rows >= kToolCount ? 0 : kToolCount - rows;
}

enum class PaletteScroll { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Other };

// The change of scroll position a scroll code asks for.
int PaletteScrollChange(PaletteScroll code, int rows, int position, int thumb);

class PaletteModel {
public:
    // What a change did to the palette: the cells whose pixels were inverted (in client pixels,
    // before any scroll) and the rows the contents moved down by (negative: up).
    struct Change {
        std::optional<platform::Rect> invertedOld;
        std::optional<platform::Rect> invertedNew;
        int scrolledRows = 0;
        bool any() const { return invertedOld || invertedNew || scrolledRows != 0; }
    };

    ToolId activeTool() const { return m_active; }
    int scrollPosition() const { return m_position; }
    int rows() const { return PaletteRows(m_clientHeight); }
    int scrollMax() const { return PaletteScrollMax(rows()); }
    bool tracking() const { return m_tracking; }

    // A new client height: the scroll range follows, and the position stays inside it.
    void resize(int clientHeight);
    // A scroll bar message; returns the rows scrolled.
    int scroll(PaletteScroll code, int thumb = 0);
    // The tool of the row at client y, limited to the tools there are.
    ToolId toolAt(int y) const;
    // The client cell of a tool at the present scroll position (may lie outside the client area).
    platform::Rect cell(ToolId tool) const;

    // Makes the tool the active one: nothing when it is already; otherwise the old and new cells
    // are inverted, and the palette scrolls to bring the tool into view.
    Change select(ToolId tool);

    // The left button in the palette: pressing selects the row under it and starts tracking;
    // moving while tracking selects the row under the mouse; releasing ends tracking.
    Change press(int y);
    Change move(int y);
    void release() { m_tracking = false; }

private:
    // Moves the first visible row to position; returns the rows the contents moved down by.
    int scrollTo(int position);

    ToolId m_active = ToolId::Pointer;
    int m_position = 0;
    int m_clientHeight = 0;
    bool m_tracking = false;
};

} // namespace quillet::tools
