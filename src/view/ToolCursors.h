#pragma once
// The cursors the tools ask the view for, and the arrow they share with the Pointer's palette
// icon. Drawn by our own code, without antialiasing.

#include "tools/ToolView.h"

#include <QCursor>

class QColor;
class QPainter;

namespace quillet::view {

// The standard arrow pointer, tip at (x, y), about 11 × 17 pixels, outlined in black.
void DrawArrow(QPainter& p, int x, int y, const QColor& fill);

// The window system's cursor for a tool's; the ArrowHandle cursor is the arrow with a small square
// handle beside its point, the hot spot at the arrow's tip.
QCursor ToolCursor(tools::CursorKind cursor);

} // namespace quillet::view
