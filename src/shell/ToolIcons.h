#pragma once
// The fourteen 32 × 32 pictures of the tool palette, one per tool in palette order, and the
// cursor of the ArrowHandle tool over a vertex or segment. Drawn by our own code once, on first
// use, and shared by every palette: black figures on white, without antialiasing, so that the
// inverted active cell reads as white on black.

#include "tools/ToolId.h"

#include <QCursor>
#include <QImage>

namespace quillet::shell {

inline constexpr int kToolIconSize = 32;

const QImage& ToolIcon(tools::ToolId tool);
// The arrow with a small square handle beside its point; the hot spot is the arrow's tip.
const QCursor& ArrowHandleCursor();

} // namespace quillet::shell
